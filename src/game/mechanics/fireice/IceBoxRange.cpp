/*
 * Cools a prop in two steps: StartFrost only arms the box, and the physics callbacks deliver the
 * cold once a tagged collider is in the volume. The collider acts as a trigger alone, since the
 * impulse goes to _stateObj whichever tagged object entered. The isFrost flag and countCall gate
 * the delivery.
 */
#include "game/mechanics/fireice/IceBoxRange.h"

#include "engine/core/Log.h"
#include "engine/data/DataCheck.h"
#include "engine/physics/Collider.h"
#include "game/mechanics/fireice/IceBox.h"

namespace game {

namespace {
const std::string StateObjTag = "stateObj";

bool Tagged(const eng::Collider* other) { return other && other->GetGameObject()->CompareTag(StateObjTag); }
} // namespace

void IceBoxRange::Start() { eng::ReportDataIssues(*this); }

std::vector<eng::DataIssue> IceBoxRange::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_stateObj) issues.push_back({"_stateObj", "set it to the prop the box cools"});
    return issues;
}

void IceBoxRange::StartFrost() {
    isFrost = true;
    if (_Particles) _Particles->SetActive(true);
    SwingHatch(_Luke.Get(), true);
}

void IceBoxRange::endFrost() {
    isFrost = false;
    if (_stateObj) _stateObj->isFrost = false;
    if (_Particles) _Particles->SetActive(false);
    SwingHatch(_Luke.Get(), false);
    if (_stateObj) _stateObj->Stop();
    // Rearms the box, so a prop that never left the range is cooled again after the next
    // StartFrost.
    countCall = 1;
}

void IceBoxRange::OnTriggerStay(eng::Collider* other) {
    if (!isFrost || countCall < 1 || !Tagged(other)) return;
    if (!_stateObj) return; // bad designer data: reported at start
    // Spent only after the checks above, so a missing prop costs no impulse. From 1 the count
    // drops to 0 and later stay callbacks return early.
    --countCall;
    _stateObj->isFrost = true;
    _stateObj->Frost();
}

void IceBoxRange::OnTriggerExit(eng::Collider* other) {
    if (!Tagged(other)) return;
    countCall = 1;
    if (_stateObj) {
        _stateObj->isFrost = false;
        _stateObj->Stop();
    }
    eng::Log::Info("Stop Frost");
}

ENG_REFLECT(IceBoxRange, ActionObject) {
    ENG_FIELD(_stateObj);
    ENG_FIELD(_Luke);
    ENG_FIELD(_Particles);
    ENG_FIELD(isFrost);
    ENG_FIELD(countCall);
    ENG_METHOD(StartFrost);
    ENG_METHOD(endFrost);
}

} // namespace game
