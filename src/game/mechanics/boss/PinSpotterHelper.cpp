/*
 * Runs two round trips of the spotter, each a chain of steps linked by the completion callback of
 * Travel. SpawnPins leads to OnDownOnPins and OnUpFromPins, ClearBoss to OnDownOnBoss and
 * OnUpWithBoss. The pin trip relies on the poses that Awake recorded, and _allDropped carries its
 * result from the bottom to the top.
 */
#include "game/mechanics/boss/PinSpotterHelper.h"

#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "game/mechanics/boss/MonsterController.h"

namespace game {

namespace {
float SqrDistance(const eng::Vector3& a, const eng::Vector3& b) {
    const eng::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
} // namespace

void PinSpotterHelper::Awake() {
    _startPos = GetTransform()->GetLocalPosition();
    for (const auto& pin : pins) {
        // An unset pin still gets an entry, which keeps both lists in step with the indexes of
        // pins.
        _pinsStartPosition.push_back(pin ? pin->GetTransform()->GetPosition() : eng::Vec3::zero);
        _pinsStartRotation.push_back(pin ? pin->GetTransform()->GetRotation() : eng::Quat::identity);
    }
}

std::vector<eng::DataIssue> PinSpotterHelper::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (pins.empty()) issues.push_back({"pins", "list the pins the spotter counts and stands up again"});
    eng::CheckEntries(pins, "pins", "a pin", issues);
    return issues;
}

void PinSpotterHelper::SpawnPins() {
    if (!_canSpawn || _spawned) return; // all pins fell, or a cycle runs
    _spawned = true;
    // moveVector is subtracted on the way down and added on the way up, so (0, 2, 0) lowers the
    // spotter by 2 and raises it again.
    Travel(-moveVector, &PinSpotterHelper::OnDownOnPins);
}

void PinSpotterHelper::ClearBoss() { Travel(-moveVector, &PinSpotterHelper::OnDownOnBoss); }

void PinSpotterHelper::OnDownOnPins() {
    onSpotterDown.Invoke();
    size_t dropped = 0;
    for (size_t i = 0; i < pins.size(); ++i) {
        eng::GameObject* pin = pins[i].Get();
        if (!pin) continue;
        pin->SetActive(false);
        if (SqrDistance(pin->GetTransform()->GetPosition(), _pinsStartPosition[i]) > DroppedSqrDistance)
            ++dropped;
    }
    // An unset pin is not counted as dropped, so a list with one can never be complete.
    _allDropped = dropped == pins.size();
    if (_allDropped) {
        allPinDropped.Invoke();
        _canSpawn = false;
        SetLamps(defaultLampMaterial.Get(), greenLampMaterial.Get());
    } else {
        for (size_t i = 0; i < pins.size(); ++i) {
            eng::GameObject* pin = pins[i].Get();
            if (!pin) continue;
            // The pin is put back while switched off, so it reappears already standing in its
            // place.
            pin->GetTransform()->SetPositionAndRotation(_pinsStartPosition[i], _pinsStartRotation[i]);
            pin->SetActive(true);
        }
        SetLamps(redLampMaterial.Get(), defaultLampMaterial.Get());
    }
    Travel(moveVector, &PinSpotterHelper::OnUpFromPins);
}

void PinSpotterHelper::OnUpFromPins() {
    if (!_allDropped) onPinsSpawn.Invoke();
    SetLamps(defaultLampMaterial.Get(), defaultLampMaterial.Get());
    // Cleared last, so a listener of onPinsSpawn that calls SpawnPins is still refused.
    _spawned = false;
}

void PinSpotterHelper::OnDownOnBoss() {
    if (MonsterController* monster = boss.Get()) {
        // Kinematic bodies no longer answer to forces, so physics does not pull the boss's parts
        // away from the spotter it is attached to next.
        for (eng::Rigidbody* body : monster->GetComponentsInChildren<eng::Rigidbody>(true))
            body->isKinematic = true;
        monster->GetTransform()->SetParent(GetTransform());
        monster->GetGameObject()->SetActive(false);
    }
    SetLamps(defaultLampMaterial.Get(), greenLampMaterial.Get());
    Travel(moveVector, &PinSpotterHelper::OnUpWithBoss);
}

void PinSpotterHelper::OnUpWithBoss() { onBossCleared.Invoke(); }

void PinSpotterHelper::SetLamps(eng::Material* red, eng::Material* green) {
    if (redLamp) redLamp->SetSharedMaterial(red);
    if (greenLamp) greenLamp->SetSharedMaterial(green);
}

void PinSpotterHelper::Travel(const eng::Vector3& by, void (PinSpotterHelper::*then)()) {
    // The target is taken from the position at the call; down and up together last 3 seconds.
    eng::Tweens::Move(GetTransform(), GetTransform()->GetPosition() + by, TravelTime)
        .OnComplete(eng::WeakCallback(this, then));
}

ENG_REFLECT(PinSpotterHelper, eng::Component) {
    ENG_FIELD(onSpotterDown);
    ENG_FIELD(onPinsSpawn);
    ENG_FIELD(allPinDropped);
    ENG_FIELD(onBossCleared);
    ENG_FIELD(pins);
    ENG_FIELD(redLamp);
    ENG_FIELD(greenLamp);
    ENG_FIELD(redLampMaterial);
    ENG_FIELD(greenLampMaterial);
    ENG_FIELD(defaultLampMaterial);
    ENG_FIELD(moveVector);
    ENG_FIELD(boss);
    ENG_METHOD(SpawnPins);
    ENG_METHOD(ClearBoss);
}

} // namespace game
