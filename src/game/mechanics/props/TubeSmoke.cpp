/*
 * Plays or stops the listed particle systems in one call, skipping entries whose reference is
 * empty.
 */
#include "game/mechanics/props/TubeSmoke.h"

#include "engine/particles/ParticleSystem.h"

namespace game {

void TubeSmoke::StartSmoke() {
    for (const auto& p : particles)
        if (p) p->Play();
}

void TubeSmoke::StopSmoke() {
    for (const auto& p : particles)
        if (p) p->Stop();
}

ENG_REFLECT(TubeSmoke, ActionObject) {
    ENG_FIELD(particles);
    ENG_METHOD(StartSmoke);
    ENG_METHOD(StopSmoke);
}

} // namespace game
