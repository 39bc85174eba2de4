#pragma once
// CanvasGroup: alpha, interactivity and ray-cast blocking for an object and
// everything below it. Groups multiply their alpha and AND their flags down
// the hierarchy, unless a group ignores the groups above it.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace eng {

class GameObject;

class CanvasGroup : public Component {
    ENG_TYPE(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    void SetInteractable(bool v) { interactable = v; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }

    // What the groups on an object and above it allow.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Evaluate(const GameObject* go);
    // The enabled groups on an object and above it, nearest first: what Evaluate reads, for callers that
    // ask every frame and keep it while the world's hierarchy keeps its shape (World::StructureSerial).
    struct Chain {
        std::vector<const CanvasGroup*> groups;
        std::vector<uint32_t> objectEnds; // where each object's own groups end
        uint64_t serial = UINT64_MAX;     // the world's structure serial when collected
    };
    static void Collect(const GameObject* go, Chain& out);
    static State Evaluate(const Chain& chain);
};

} // namespace eng
