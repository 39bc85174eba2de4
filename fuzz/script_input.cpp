// Fuzzes scripted-player input files (--input): reading the steps and
// playing them in a world for a few seconds, with their presses, taps,
// joystick pushes and waits on conditions that come and go.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/ScriptedPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Log::SetStderrEnabled(false), true);
    (void)quiet;
    std::string error;
    auto steps = eng::ScriptedPlayer::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!steps) {
        if (error.empty()) __builtin_trap(); // a refused script always says why
        return 0;
    }
    eng::World world;
    world.MakeCurrent();
    auto* player = world.AddModule<eng::ScriptedPlayer>();
    int frame = 0;
    player->RegisterCondition("room_started", [&frame] { return frame % 7 == 0; });
    player->SetTapHandler([](const std::string& path) { return path.size() % 2 == 0; });
    player->SetJoystickHandler([](eng::Vector2 stick) {
        if (!(stick.x >= -1 && stick.x <= 1 && stick.y >= -1 && stick.y <= 1)) __builtin_trap();
    });
    player->Play(std::move(*steps), "fuzz");
    for (; frame < 240 && player->IsPlaying(); ++frame)
        world.Step(1.0f / 30.0f);
    return 0;
}
