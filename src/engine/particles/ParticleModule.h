#pragma once
// The particle phase: simulates every active particle system once per frame,
// after LateUpdate (phase 8). Added on first use.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldModule.h"

namespace eng {

class ParticleSystem;
class World;

class ParticleModule : public WorldModule {
public:
    ParticleModule()
        : WorldModule(ModuleRank::Particles) {}
    static ParticleModule& Of(World& world);
    void Register(ParticleSystem* system);
    void OnLateTick() override;

private:
    std::vector<Ref<ParticleSystem>> _systems;
};

} // namespace eng
