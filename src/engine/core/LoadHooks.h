#pragma once
// Load-time hooks: functions the engine runs once per world, before its first
// scene (or prefab) is built and right after that first build. Game code
// registers them from a static initialiser:
//
//   const bool registered = eng::LoadHooks::Register(eng::LoadPhase::BeforeFirstScene, &Activate);

#include <functional>

namespace eng {

class World;

enum class LoadPhase { BeforeFirstScene, AfterFirstScene };

class LoadHooks {
public:
    using Hook = std::function<void(World&)>;

    // Adds a hook (process-wide); returns true so it can initialise a static.
    static bool Register(LoadPhase phase, Hook hook);
    // Runs the phase's hooks in registration order, the first time it is asked for in this world.
    static void Run(World& world, LoadPhase phase);
};

} // namespace eng
