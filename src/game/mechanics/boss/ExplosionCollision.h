#pragma once
// ExplosionCollision: the blast of a particle system (a TNT burst). Its
// first effective particle hit acts, later ones do nothing: an object tagged
// "block" breaks the next group of the AllBlocks above it, one tagged "Enemy"
// hits the boss above it, and an object with an ActionObject is completed.
// A hit on anything else does not use the blast up.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/particles/ParticleCollisionReceiver.h"

namespace game {

class ExplosionCollision : public eng::Component, public eng::ParticleCollisionReceiver {
    ENG_TYPE(ExplosionCollision)
public:
    // Lifecycle
    void OnParticleCollision(eng::GameObject* other) override;

    bool UsedUp() const { return i > 0; }

private:
    int i = 0; // effective hits so far
};

} // namespace game
