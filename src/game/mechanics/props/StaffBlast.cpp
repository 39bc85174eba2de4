/*
 * Bursts a bundle of rigid bodies apart after a delay. Blast sets the flag and starts the
 * coroutine, which waits, raises OnBlast and only then scatters the bodies, so listeners run while
 * the staffs are still in place.
 */
#include "game/mechanics/props/StaffBlast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Waits.h"

namespace game {

void StaffBlast::Blast(float delay) {
    if (inProcess) return; // a bundle bursts once
    // Set before the wait, so a second call during the delay is refused as well.
    inProcess = true;
    StartCoroutine(BlastAfter(delay));
}

eng::Routine StaffBlast::BlastAfter(float delay) {
    co_await eng::WaitForSeconds(delay);
    OnBlast.Invoke();
    Scatter();
}

void StaffBlast::Scatter() {
    for (const auto& ref : staff) {
        eng::Rigidbody* body = ref.Get();
        if (!body) continue;
        // The body has to be active and no longer kinematic before the impulses below, because a
        // kinematic body does not respond to forces.
        body->GetGameObject()->SetActive(true);
        body->isKinematic = false;
        const eng::Vector3 push{eng::Random::Range(minDirection.x, maxDirection.x),
                                eng::Random::Range(minDirection.y, maxDirection.y),
                                eng::Random::Range(minDirection.z, maxDirection.z)};
        body->AddForce(push, eng::ForceMode::Impulse);
        const float spin = eng::Random::Range(minTorqueForce, maxTorqueForce);
        body->AddTorque(eng::Random::OnUnitSphere() * spin, eng::ForceMode::Impulse);
    }
}

ENG_REFLECT(StaffBlast, ActionObject) {
    ENG_FIELD(staff);
    ENG_FIELD(minDirection);
    ENG_FIELD(maxDirection);
    ENG_FIELD(minTorqueForce);
    ENG_FIELD(maxTorqueForce);
    ENG_FIELD(OnBlast);
    ENG_METHOD(Blast);
}

} // namespace game
