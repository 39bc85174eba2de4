#pragma once
// Ballistics: a particle jet that lobs what it hits onto pointAim. When its
// particles hit a body (while collisions are on), the body's velocity
// becomes this object's forward direction times the launch speed that, at
// angleInDegrees, carries a body from where it is to pointAim under the
// world's gravity. Where no finite speed does (the aim on the line of
// launch, or straight up), the body keeps its velocity.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/particles/ParticleCollisionReceiver.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

class Ballistics : public eng::Component, public eng::ParticleCollisionReceiver {
    ENG_TYPE(Ballistics)
public:
    // Designer data
    eng::Ref<eng::Transform> pointAim; // the landing point
    float angleInDegrees = 0.0f;       // launch angle
    bool _collisionEnable = false;

    // Lifecycle
    void Awake() override;
    void OnParticleCollision(eng::GameObject* other) override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void CollisionEnable(bool value) { _collisionEnable = value; }
    // The launch speed for a target `distance` away across and `height` above, or none when no finite
    // speed reaches it: sqrt(|d^2 g / (2 cos^2(angle) (h - d tan(angle)))|).
    static std::optional<float> LaunchSpeed(float distance, float height, float angleInDegrees,
                                            float gravityY);

private:
    eng::Ref<eng::ParticleSystem> _particles;
    std::vector<eng::ParticleCollisionEvent> _collisionEvents;
    float _gravityY = -9.81f;
};

} // namespace game
