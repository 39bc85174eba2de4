/*
 * Runs one ice clip forward, backward or not at all as the heat and frost flags dictate, with the
 * water, weight and knob moving along while it melts. Stopped halts those three first, then calls
 * the matching reaction again if just one impulse is still on; with both or neither the clip holds
 * its place. Cold alone leaves water, weight and knob as they are.
 */
#include "game/mechanics/fireice/IceBlockInContainer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/data/DataCheck.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
const eng::Vector3 FullWaterPosition{0, 0.309f, 0};
constexpr float FullWaterScaleY = 1.05f;
} // namespace

void IceBlockInContainer::Awake() {
    BecomeSolid();
    clip = FirstClip(_anim.Get());
}

void IceBlockInContainer::Start() { eng::ReportDataIssues(*this); }

std::vector<eng::DataIssue> IceBlockInContainer::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_anim)
        issues.push_back({"_anim", "set it to the animator that plays the ice clip"});
    else if (!FirstClip(_anim.Get()))
        issues.push_back({"_anim", "give the animator's controller the ice clip"});
    if (!_water) issues.push_back({"_water", "set it to the container's water model"});
    if (!_weight) issues.push_back({"_weight", "set it to the weight the melting ice lowers"});
    return issues;
}

void IceBlockInContainer::OnlyFire() {
    SetSpeed(_anim.Get(), 1.0f);
    RestartClip(_anim.Get(), clip.Get(), true);
    if (eng::Transform* water = _water.Get()) {
        water->GetGameObject()->SetActive(true);
        // Water already higher than the full mark arrives at once.
        eng::Tweens::LocalMove(water, FullWaterPosition, std::max(0.0f, 0.5f - water->GetLocalPosition().y))
            .SetEase(eng::DefaultEase);
        // The time shrinks as the water grows, so heat that resumes does not spend the full time
        // again: from scale 0.2 it lasts 1.3 s, from 1.0 only 0.5 s. The clamp stops a scale above
        // 1.5 from giving a negative time.
        eng::Tweens::ScaleY(water, FullWaterScaleY, std::max(0.0f, 1.5f - water->GetLocalScale().y))
            .SetEase(eng::DefaultEase);
    }
    if (eng::Transform* weight = _weight.Get()) LevelMove(weight, _endPos, 1.0f);
    if (_knob) _knob->Play();
}

void IceBlockInContainer::OnlyFrost() {
    SetSpeed(_anim.Get(), -1.0f);
    RestartClip(_anim.Get(), clip.Get(), false);
}

void IceBlockInContainer::FireAndFrost() { SetSpeed(_anim.Get(), 0.0f); }

void IceBlockInContainer::Stopped() {
    if (_knob) _knob->Pause();
    if (_weight) eng::Tweens::Kill(_weight.Get());
    if (_water) eng::Tweens::Kill(_water.Get());
    // The reactions are called directly here, so the prop's phase is left as it is.
    if (isFire && !isFrost) return OnlyFire();
    if (isFrost && !isFire) return OnlyFrost();
    SetSpeed(_anim.Get(), 0.0f);
}

void IceBlockInContainer::IceMelted() { OnMelted.Invoke(); }

ENG_REFLECT(IceBlockInContainer, StateBase) {
    ENG_FIELD(OnMelted);
    ENG_FIELD(_anim);
    ENG_FIELD(_weight);
    ENG_FIELD(_knob);
    ENG_FIELD(_endPos);
    ENG_FIELD(_water);
    ENG_FIELD(clip);
    ENG_METHOD(IceMelted);
}

} // namespace game
