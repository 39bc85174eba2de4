/*
 * Holds a reference to each registered particle system and, on every late tick, drops the
 * destroyed ones and simulates those active and enabled.
 */
#include "engine/particles/ParticleModule.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

namespace eng {

ParticleModule& ParticleModule::Of(World& world) {
    if (auto* m = world.GetModule<ParticleModule>()) return *m;
    return *world.AddModule<ParticleModule>();
}

void ParticleModule::Register(ParticleSystem* system) { _systems.emplace_back(system); }

void ParticleModule::OnLateTick() {
    const Clock& clock = World::Current()->GetClock();
    std::erase_if(_systems, [](const Ref<ParticleSystem>& s) { return !s; });
    // Callbacks run by Simulate may register systems and reallocate the vector, hence the index
    // and fixed count; newcomers wait for the next tick.
    const size_t count = _systems.size();
    for (size_t i = 0; i < count; ++i) {
        ParticleSystem* s = _systems[i].Get();
        if (!s || !s->IsActiveAndEnabled()) continue;
        // An exception is logged and ends only this system's simulation, so the others still run.
        try {
            s->Simulate(clock.deltaTime, clock.unscaledDeltaTime);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

} // namespace eng
