#pragma once
// ParticleCollisionReceiver: components that hear particle hits. Called once
// per frame and per object hit: on the particle system's object with the
// object that was hit, and on the hit object with the particle system's
// object. ParticleSystem::GetCollisionEvents gives the single hits.

namespace eng {

class GameObject;

class ParticleCollisionReceiver {
public:
    virtual ~ParticleCollisionReceiver() = default;
    virtual void OnParticleCollision(GameObject* other) = 0;
};

} // namespace eng
