#include "game/mechanics/triggers/RigidbodyObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WeakCallback.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void RigidbodyObstacle::Start() {
    _rb = GetComponent<eng::Rigidbody>();
    if (!_rb)
        eng::Log::Error("RigidbodyObstacle '" + GetGameObject()->GetName() +
                        "' has no Rigidbody on its object: add one, or the push does nothing");
    OnHandReturn.AddListener(eng::WeakCallback(this, &RigidbodyObstacle::AddForce));
}

void RigidbodyObstacle::AddForce() {
    if (eng::Rigidbody* rb = _rb.Get()) {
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
