/*
 * Drives the drain as a chain of tweens: the water's descent, then a short valve tween, then
 * OnComplete. Stopping kills the water's tween and turns the valve back. No progress is stored:
 * the water's own local height tells how much is left. Lamp, particles, valve and water are each
 * tested before use, so a partly wired tank still runs the rest.
 */
#include "game/mechanics/props/FishTank.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
// In the local space of the water's parent, so moving the whole tank does not affect it.
constexpr float EmptyHeight = -3.4f; // the water's local y when the tank is empty
const eng::Vector3 ValveOpen{0, 0, -180};
const eng::Vector3 ValveClosed{0, 0, 0};
constexpr float ValveSeconds = 0.5f;
constexpr float ValveSettleSeconds = 0.1f;

void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
} // namespace

void FishTank::Bulb::OnBulb() {
    // Swaps which shared material the lamp uses and does not edit the material; if either
    // reference is missing, the lamp keeps its look.
    if (bulb && On) bulb->SetSharedMaterial(On.Get());
}

void FishTank::Bulb::OffBulb() {
    if (bulb && off) bulb->SetSharedMaterial(off.Get());
}

std::vector<eng::DataIssue> FishTank::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_water) issues.push_back({"_water", "set it to the water the tank drains"});
    if (!_valve) issues.push_back({"_valve", "set it to the valve that turns open"});
    return issues;
}

void FishTank::StartWateLoss() {
    bulb.OnBulb();
    SetActive(_particleWater, true);
    if (_valve) eng::Tweens::LocalRotate(_valve->GetTransform(), ValveOpen, ValveSeconds);
    // Without water there is nothing to time the drain by, so the lamp, particles and valve react
    // but OnComplete does not follow.
    if (!_water) return;
    eng::Transform* water = _water->GetTransform();
    // With the water at -1.4, 2 units are left, and a _speed of 3 gives a 6 s drain. Scaling by
    // the rest keeps the average pace the same after a stop.
    const float left = std::fabs(water->GetLocalPosition().y - EmptyHeight);
    eng::Tweens::LocalMoveY(water, EmptyHeight, _speed * left)
        .OnComplete(eng::WeakCallback(this, [](FishTank& self) {
            SetActive(self._particleWater, false);
            if (self._water) eng::Tweens::Kill(self._water->GetTransform());
            self.CompleteWaterLoss();
        }));
}

void FishTank::CompleteWaterLoss() {
    // With no valve to wait for, completion is raised at once and not after the settling tween.
    if (!_valve) {
        OnComplete.Invoke();
        return;
    }
    eng::Transform* valve = _valve->GetTransform();
    // A short drain can end while the 0.5 s opening still runs. That tween is replaced by a 0.1 s
    // one, so two tweens do not turn the valve together and OnComplete waits for it to be open.
    eng::Tweens::Kill(valve);
    eng::Tweens::LocalRotate(valve, ValveOpen, ValveSettleSeconds)
        .OnComplete(eng::WeakCallback(this, [](FishTank& self) { self.OnComplete.Invoke(); }));
}

void FishTank::StopWaterLoss() {
    bulb.OffBulb();
    SetActive(_particleWater, false);
    if (_water) eng::Tweens::Kill(_water->GetTransform());
    if (_valve) eng::Tweens::LocalRotate(_valve->GetTransform(), ValveClosed, ValveSeconds);
}

ENG_REFLECT(FishTank, ActionObject) {
    ENG_FIELD(_water);
    ENG_FIELD(_valve);
    ENG_FIELD(_particleWater);
    ENG_FIELD(bulb);
    ENG_FIELD(_speed);
    ENG_METHOD(StartWateLoss);
    ENG_METHOD(StopWaterLoss);
}

ENG_REFLECT_NESTED(FishTank, Bulb, eng::Record) {
    ENG_FIELD(bulb);
    ENG_FIELD(off);
    ENG_FIELD(On);
}

} // namespace game
