/*
 * Keeps two process-wide hook lists and runs each at most once per world. The flags for that live
 * in a module of the world itself, so a new world runs the hooks again.
 */
#include "engine/core/LoadHooks.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace {

std::vector<LoadHooks::Hook>& Hooks(LoadPhase phase) {
    // Built on first use, so Register works from static initialisers in whatever order they run.
    static std::vector<LoadHooks::Hook> before, after;
    return phase == LoadPhase::BeforeFirstScene ? before : after;
}

// Which phases have run in a world: the module's presence and its flags.
struct LoadHooksRan : WorldModule {
    LoadHooksRan()
        : WorldModule(ModuleRank::LoadHooks) {}
    bool before = false;
    bool after = false;
};

} // namespace

bool LoadHooks::Register(LoadPhase phase, Hook hook) {
    Hooks(phase).push_back(std::move(hook));
    return true;
}

void LoadHooks::Run(World& world, LoadPhase phase) {
    auto* ran = world.GetModule<LoadHooksRan>();
    if (!ran) ran = world.AddModule<LoadHooksRan>();
    bool& done = phase == LoadPhase::BeforeFirstScene ? ran->before : ran->after;
    if (done) return;
    // Set before the loop, so a hook that asks for the same phase again does not start it twice.
    done = true;
    for (const Hook& hook : Hooks(phase))
        Log::Guarded([&] { hook(world); });
}

} // namespace eng
