#pragma once
// StateBase: a prop that heat (a flame gun) and cold (an ice box) act on.
// The drivers set isFire or isFrost and send an impulse (Heat, Frost, Stop);
// the current phase resolves it, possibly through other phases, and ends in
// exactly one of the prop's reactions: OnlyFrost, OnlyFire, FireAndFrost or
// Stopped. A prop becomes solid when it is created or first started (each
// prop says which); an impulse before that is ignored.
//
// What the props share: a level move is a linear local move whose duration
// is the distance times the prop's progress factor; props that animate ice
// drive their animator's float "Speed" (1 forward, -1 backward, 0 held).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/mechanics/fireice/IWaterState.h"

namespace eng {
class Animator;
class AnimationClip;
class Transform;
} // namespace eng

namespace game {

class StateBase : public eng::Component {
    ENG_TYPE(StateBase)
public:
    // Designer data
    bool isFire = false;  // heat is applied
    bool isFrost = false; // cold is applied

    // Phase
    IWaterState* State() const { return _state.get(); }
    // Makes `state` the current phase (a phase change always brings a new phase object).
    void SetState(std::shared_ptr<IWaterState> state) { _state = std::move(state); }
    // A new solid phase.
    void BecomeSolid();

    // Impulses (drivers call them after setting their flag)
    void Heat();
    void Frost();
    void Stop();

    // Animation-event targets of the ice clips; props that react declare their own of the same names.
    void IceMelted() {}
    void IceSoled() {}
    void IceFullSoled() {}

    // Reactions
    virtual void OnlyFrost() = 0;
    virtual void OnlyFire() = 0;
    virtual void FireAndFrost() = 0;
    virtual void Stopped() = 0;

protected:
    // A linear local move of `t` to `to` lasting the distance times `factor` seconds.
    static eng::Tween LevelMove(eng::Transform* t, const eng::Vector3& to, float factor);
    // Sets the animator's float "Speed" (nothing without an animator).
    static void SetSpeed(eng::Animator* animator, float speed);
    // Restarts the ice clip on layer 0 where it stands: melting from at least 0, freezing from at most 1.
    static void RestartClip(eng::Animator* animator, const eng::AnimationClip* clip, bool melting);
    // The first clip of the animator's controller, or nullptr.
    static eng::AnimationClip* FirstClip(const eng::Animator* animator);

private:
    std::shared_ptr<IWaterState> _state;
};

} // namespace game
