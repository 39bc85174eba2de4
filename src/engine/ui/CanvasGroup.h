#pragma once
// CanvasGroup: alpha, interactivity and ray-cast blocking for an object and
// everything below it. Groups multiply their alpha and AND their flags down
// the hierarchy, unless a group ignores the groups above it.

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
};

} // namespace eng
