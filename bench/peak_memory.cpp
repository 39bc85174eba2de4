// Peak resident memory of the windowed game after the first room (goal: at
// most 100 MB), reported as peak_MB (the process's maximum resident set).
//
// - WindowedFirstRoom: the executable with a window (SDL's offscreen driver
//   unless SDL_VIDEODRIVER says otherwise) from a fresh data folder: the
//   "Bootstrap" scene, the logo wait and the fade, then the first room played
//   by --autoplay; the run is stopped half a second after that room reports
//   its win (room_won is 1 then).
// - WindowedEmptyScene: the same window over a scene without objects, for
//   the same time: what the window and the GL driver take by themselves.
// - HeadlessPlay: the same play without a window for 60 s of game time (it
//   runs faster than it can be stopped, so past the first room): an upper
//   bound of the game's own share.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Spawn.h"
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Long enough for the logo wait, the fade and any first room.
constexpr double LimitSeconds = 60.0;

enum class Mode { Windowed, WindowedEmpty, Headless };

bool FirstRoomWon(const fs::path& events) {
    std::ifstream in(events);
    std::string line;
    while (std::getline(in, line))
        if (line.find("\"level_finish\"") != std::string::npos &&
            line.find("\"result\":\"win\"") != std::string::npos)
            return true;
    return false;
}

struct RunResult {
    bool started = false;
    long peakKb = 0;
    bool won = false;
};

// Runs the executable until the first room's win (or `seconds` for the empty scene), then stops it.
RunResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env,
              const fs::path& events, double seconds) {
    RunResult result;
    const pid_t pid = eng::test::SpawnQuiet(args, env);
    if (pid < 0) return result;
    result.started = true;

    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    rusage usage{};
    bool exited = false;
    while (!exited && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        exited = wait4(pid, &status, WNOHANG, &usage) == pid;
        if (!exited && !events.empty() && FirstRoomWon(events)) {
            result.won = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            break;
        }
    }
    if (!exited) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
    } else if (!events.empty()) {
        result.won = FirstRoomWon(events);
    }
    result.peakKb = usage.ru_maxrss;
    return result;
}

void RunGame(benchmark::State& state, Mode mode) {
    fs::path exe = eng::test::GameExecutable();
    if (!fs::exists(exe)) return state.SkipWithError("no twohands executable beside the bench folder");
    fs::path scratch = fs::temp_directory_path() / ("twohands-bench-memory-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    std::vector<std::string> args = {exe.string(), "--seconds", std::to_string(LimitSeconds), "--data-dir",
                                     (scratch / "data").string()};
    std::vector<std::string> env;
    fs::path events;
    double seconds = LimitSeconds;
    if (mode == Mode::WindowedEmpty) {
        fs::create_directories(scratch / "assets/scenes");
        std::ofstream(scratch / "assets/scenes/Empty.json") << R"({"objects": []})";
        env.push_back("TWOHANDS_ASSETS_DIR=" + (scratch / "assets").string());
        args.insert(args.end(), {"--scene", "Empty"});
        seconds = double(state.range(0));
    } else {
        events = scratch / "events.jsonl";
        args.insert(args.end(), {"--autoplay", "--events", events.string()});
    }
    if (mode == Mode::Headless)
        args.push_back("--headless");
    else if (!std::getenv("SDL_VIDEODRIVER"))
        env.push_back("SDL_VIDEODRIVER=offscreen");
    RunResult run;
    for (auto _ : state) {
        fs::remove_all(scratch / "data");
        if (!events.empty()) fs::remove(events);
        run = Run(args, env, events, seconds);
        if (!run.started) {
            state.SkipWithError("the game did not start");
            break;
        }
    }
    fs::remove_all(scratch);
    state.counters["peak_MB"] = double(run.peakKb) / 1024.0;
    if (mode != Mode::WindowedEmpty) state.counters["room_won"] = run.won ? 1 : 0;
}

void WindowedFirstRoom(benchmark::State& state) { RunGame(state, Mode::Windowed); }
void WindowedEmptyScene(benchmark::State& state) { RunGame(state, Mode::WindowedEmpty); }
void HeadlessPlay(benchmark::State& state) { RunGame(state, Mode::Headless); }
BENCHMARK(WindowedFirstRoom)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(WindowedEmptyScene)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(HeadlessPlay)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
