/*
 * Blows bodies about from particle collisions. Awake caches the particle system; each collision
 * fetches its hits into a reused buffer and passes them one by one to BlowVelocity, whose result
 * replaces the body's velocity. BlowVelocity itself keeps no state.
 */
#include "game/mechanics/physics/SmokeBatting.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace game {

std::vector<eng::DataIssue> SmokeBatting::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!pointAim) issues.push_back({"pointAim", "set it to the point the smoke blows bodies towards"});
    if (!GetComponent<eng::ParticleSystem>())
        issues.push_back({"", "add the ParticleSystem whose hits blow the bodies"});
    return issues;
}

void SmokeBatting::Awake() { _particles = GetComponent<eng::ParticleSystem>(); }

eng::Vector3 SmokeBatting::BlowVelocity(const eng::ParticleCollisionEvent& hit, const eng::Vector3& aim,
                                        float power) {
    // Example: a hit at the origin, aim (0, 0, 4), particle velocity (1, 2, 3) and power 2 give n
    // = (0, 0, 1), so (0, 0, 6) + (0, 0, 4) = (0, 0, 10).
    const eng::Vector3 dir = aim - hit.intersection;
    const float length = glm::length(dir);
    // A hit practically on the aim has no usable direction; zero avoids dividing by a length near
    // 0 and leaves only the tiny second term.
    const eng::Vector3 n = length > 0.00001f ? dir / length : eng::Vec3::zero;
    return hit.velocity * n * power + dir * power * 0.5f;
}

void SmokeBatting::OnParticleCollision(eng::GameObject* other) {
    if (!_collisionEnable || !other) return;
    auto* body = other->GetComponent<eng::Rigidbody>();
    eng::ParticleSystem* particles = _particles.Get();
    eng::Transform* aim = pointAim.Get();
    if (!body || !particles || !aim) return; // nothing to blow, or nowhere to
    particles->GetCollisionEvents(other, _collisionEvents);
    for (const eng::ParticleCollisionEvent& hit : _collisionEvents)
        body->SetVelocity(BlowVelocity(hit, aim->GetPosition(), power));
}

ENG_REFLECT(SmokeBatting, eng::Component) {
    ENG_FIELD(pointAim);
    ENG_FIELD(power);
    ENG_FIELD(_collisionEnable);
    ENG_METHOD(CollisionEnable);
}

} // namespace game
