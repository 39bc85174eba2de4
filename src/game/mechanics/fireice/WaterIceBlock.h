#pragma once
// WaterIceBlock: a basin whose ice model grows under cold and shrinks under
// heat (its clip: cold plays it forward). Every frame the flags steer it:
// cold with water raises the surface to endPos and grows the ice; heat
// plays the ice back and, once the ice model is gone, lowers the water to
// startPos and makes the basin solid again. OnFull is raised when the
// surface arrives at endPos with the ice gone and the door open, once per
// arrival (the per-frame move at endPos lasts no time and would raise it
// every frame).

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/fireice/StateBase.h"

namespace eng {
class Animator;
class AnimationClip;
class Material;
class Renderer;
} // namespace eng

namespace game {

class WaterIceBlock : public StateBase {
    ENG_TYPE(WaterIceBlock)
public:
    // Designer data
    eng::Vector3 startPos{0, 0, 0}; // water surface low
    eng::Vector3 endPos{0, 0, 0};   // and high
    eng::Ref<eng::Animator> _animIce;
    eng::Ref<eng::AnimationClip> clip;
    eng::EventList<> OnFull;
    bool isDoorOpen = false;
    bool isHaveIce = true; // the ice model is there
    bool _haveWater = false;
    int32_t progressSpeed = 1;
    eng::Ref<eng::Renderer> _renderer;
    eng::Ref<eng::Material> IceMaterial;
    eng::Ref<eng::Material> WaterMaterial;
    bool isFullIce = false; // the ice model is fully grown

    // Lifecycle
    // Solid, its ice clip held at its opening pose.
    void Start() override;
    void Update() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Reactions
    void OnlyFrost() override;
    void OnlyFire() override;
    void FireAndFrost() override;
    void Stopped() override;

    // Operations
    void DoorOpened() { isDoorOpen = true; }
    bool HasWater() const { return _haveWater; }
    void SetWater(bool value) { _haveWater = value; }

private:
    void SetMaterial(eng::Material* material);
    void FrostArrived();

    bool _fullRaised = false; // OnFull came since the surface last arrived at endPos
};

} // namespace game
