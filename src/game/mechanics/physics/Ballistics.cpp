/*
 * Turns particle hits into a thrown body. Awake caches the particle system and the gravity; each
 * collision then measures the way from the body to pointAim, asks LaunchSpeed for a speed and sets
 * the body's velocity with it. LaunchSpeed uses nothing but its arguments, so it can be called
 * without an instance.
 */
#include "game/mechanics/physics/Ballistics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

std::vector<eng::DataIssue> Ballistics::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!pointAim) issues.push_back({"pointAim", "set it to the point the jet lobs bodies onto"});
    if (!GetComponent<eng::ParticleSystem>())
        issues.push_back({"", "add the ParticleSystem whose hits launch the bodies"});
    return issues;
}

void Ballistics::Awake() {
    _particles = GetComponent<eng::ParticleSystem>();
    // Gravity is read once, so a later change of the world's gravity does not reach the launch
    // speeds.
    _gravityY = eng::Physics::GetGravity().y;
}

// Example: distance 10, height 0, 45 degrees and gravity -9.81 give rise 10 and off -10; the
// quotient is 100 * -9.81 / (2 * 0.5 * -10) = 98.1, so the speed is about 9.9.
std::optional<float> Ballistics::LaunchSpeed(float distance, float height, float angleInDegrees,
                                             float gravityY) {
    const double theta = double(angleInDegrees) * 3.14159265358979323846 / 180.0;
    const double cosTheta = std::cos(theta);
    const double d = distance;
    const double rise = d * std::tan(theta);
    const double off = double(height) - rise; // how far the aim lies off the line of launch
    // Straight up, or aimed along the line of launch (to float precision): no finite speed lands there.
    if (std::fabs(cosTheta) < 1e-6) return std::nullopt;
    // The tolerance grows with the lengths involved: with a rise of 1000 an aim within 0.001 of
    // the line counts as on it.
    if (std::fabs(off) <= 1e-6 * std::max({1.0, std::fabs(double(height)), std::fabs(rise)}))
        return std::nullopt;
    const double v = std::sqrt(std::fabs(d * d * double(gravityY) / (2.0 * cosTheta * cosTheta * off)));
    if (!std::isfinite(v)) return std::nullopt;
    return float(v);
}

void Ballistics::OnParticleCollision(eng::GameObject* other) {
    if (!_collisionEnable || !other) return;
    auto* body = other->GetComponent<eng::Rigidbody>();
    eng::ParticleSystem* particles = _particles.Get();
    eng::Transform* aim = pointAim.Get();
    if (!body || !particles || !aim) return; // nothing to throw, or nowhere to
    const int hits = particles->GetCollisionEvents(other, _collisionEvents);
    const eng::Vector3 target = aim->GetPosition();
    const eng::Vector3 from = other->GetTransform()->GetPosition();
    // Only x and z count as distance, height goes in separately: from (0, 1, 0) to (3, 2, 4) is 5
    // across and 1 up.
    const float d = glm::length(eng::Vector2(target.x - from.x, target.z - from.z));
    // The angle sets the speed alone, while the direction is this object's forward; the body lands
    // on pointAim only if forward is pitched at that angle and faces the aim.
    const std::optional<float> v = LaunchSpeed(d, target.y - from.y, angleInDegrees, _gravityY);
    if (!v) return; // keeps its velocity
    // Every hit of the frame gives the same velocity.
    for (int i = 0; i < hits; ++i)
        body->SetVelocity(GetTransform()->Forward() * *v);
}

ENG_REFLECT(Ballistics, eng::Component) {
    ENG_FIELD(pointAim);
    ENG_FIELD(angleInDegrees);
    ENG_FIELD(_collisionEnable);
    ENG_METHOD(CollisionEnable);
}

} // namespace game
