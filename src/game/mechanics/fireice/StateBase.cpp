/*
 * Forwards impulses to the current phase object, which calls back into the prop's virtual
 * reactions, and supplies the movement and animation helpers those reactions share. Until a phase
 * is set the impulses do nothing.
 */
#include "game/mechanics/fireice/StateBase.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/mechanics/fireice/SolidWaterState.h"

namespace game {

// Only swaps the phase; no reaction runs, so flags, materials and moves stay as they are.
void StateBase::BecomeSolid() { SetState(std::make_shared<SolidWaterState>()); }

// The phase is held through the call: it may replace itself while it resolves the impulse.
void StateBase::Heat() {
    if (std::shared_ptr<IWaterState> state = _state) state->Heat(*this);
}

void StateBase::Frost() {
    if (std::shared_ptr<IWaterState> state = _state) state->Frost(*this);
}

void StateBase::Stop() {
    if (std::shared_ptr<IWaterState> state = _state) state->Stop(*this);
}

eng::Tween StateBase::LevelMove(eng::Transform* t, const eng::Vector3& to, float factor) {
    // The factor is seconds per unit: 4 units at 0.5 take 2 seconds. Measuring from the current
    // position keeps the pace constant when an interrupted move is started again.
    const float seconds = eng::Vec3::Distance(t->GetLocalPosition(), to) * factor;
    return eng::Tweens::LocalMove(t, to, seconds).SetEase(eng::Ease::Linear);
}

void StateBase::SetSpeed(eng::Animator* animator, float speed) {
    if (animator) animator->SetFloat("Speed", speed);
}

void StateBase::RestartClip(eng::Animator* animator, const eng::AnimationClip* clip, bool melting) {
    if (!animator || !clip) return;
    const float now = animator->GetCurrentNormalizedTime(0);
    // Only one end is clamped per direction: freezing at 1.7 restarts at 1.0, melting at -0.3
    // restarts at 0.
    animator->Play(clip->GetName(), 0, melting ? std::max(now, 0.0f) : std::min(now, 1.0f));
}

eng::AnimationClip* StateBase::FirstClip(const eng::Animator* animator) {
    if (!animator) return nullptr;
    std::vector<eng::AnimationClip*> clips = animator->GetClips();
    return clips.empty() ? nullptr : clips.front();
}

ENG_REFLECT(StateBase, eng::Component) {
    ENG_FIELD(isFire);
    ENG_FIELD(isFrost);
    ENG_METHOD(Heat);
    ENG_METHOD(Frost);
    ENG_METHOD(Stop);
    ENG_METHOD(IceMelted);
    ENG_METHOD(IceSoled);
    ENG_METHOD(IceFullSoled);
}

} // namespace game
