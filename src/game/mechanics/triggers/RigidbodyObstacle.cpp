/*
 * Turns the hand's release into one push on a rigid body. Start looks up the body and hooks
 * AddForce, which pushes first, then sends the hand home and completes the trigger last.
 */
#include "game/mechanics/triggers/RigidbodyObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void RigidbodyObstacle::Start() {
    _rb = GetComponent<eng::Rigidbody>();
    // Without its body the hand still comes home and the trigger completes; only the push is lost.
    eng::ReportDataIssues(*this);
    OnHandReturn.AddListener(eng::WeakCallback(this, &RigidbodyObstacle::AddForce));
}

std::vector<eng::DataIssue> RigidbodyObstacle::CheckData() const {
    std::vector<eng::DataIssue> issues = MechTrigger::CheckData();
    if (!GetComponent<eng::Rigidbody>())
        issues.push_back({"", "add a Rigidbody to its object; without one the push does nothing"});
    return issues;
}

void RigidbodyObstacle::AddForce() {
    if (eng::Rigidbody* rb = _rb.Get()) {
        // As an impulse, the change in speed depends on the body's mass: 6 along an axis adds 3 to
        // the speed of a body of mass 2.
        rb->AddForce(forceDirection, eng::ForceMode::Impulse);
        rb->AddTorque(rotationDirection, eng::ForceMode::Impulse);
    }
    ReturnHand();
    TriggerComplete(true);
}

ENG_REFLECT(RigidbodyObstacle, MechTrigger) {
    ENG_FIELD(forceDirection);
    ENG_FIELD(rotationDirection);
    ENG_METHOD(AddForce);
}

} // namespace game
