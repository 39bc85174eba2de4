#pragma once
// SmokeBatting: a smoke jet that blows what its particles hit towards
// pointAim. For each hit of a body (while collisions are on) the body's
// velocity becomes, axis by axis, the particle's velocity x the unit vector
// to the aim x power, plus the vector to the aim x power / 2; the last hit wins.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/particles/ParticleCollisionReceiver.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

class SmokeBatting : public eng::Component, public eng::ParticleCollisionReceiver {
    ENG_TYPE(SmokeBatting)
public:
    // Designer data
    eng::Ref<eng::Transform> pointAim;
    float power = 0.0f;
    bool _collisionEnable = false;

    // Lifecycle
    void Awake() override;
    void OnParticleCollision(eng::GameObject* other) override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void CollisionEnable(bool value) { _collisionEnable = value; }
    // The velocity one hit gives.
    static eng::Vector3 BlowVelocity(const eng::ParticleCollisionEvent& hit, const eng::Vector3& aim,
                                     float power);

private:
    eng::Ref<eng::ParticleSystem> _particles;
    std::vector<eng::ParticleCollisionEvent> _collisionEvents;
};

} // namespace game
