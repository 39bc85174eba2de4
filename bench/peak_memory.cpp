// Peak resident memory of the windowed game after the first room (goal: at
// most 100 MB), reported as peak_MB (the process's maximum resident set).
//
// - WindowedGameShare: the two runs below one after the other in each
//   iteration, reported with the game's own share, game_share_MB (the first
//   room's peak minus the empty window's; goal: at most 32 MB).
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

// One run of the executable in a scratch folder of its own.
RunResult RunOnce(Mode mode, double seconds) {
    fs::path exe = eng::test::GameExecutable();
    if (!fs::exists(exe)) return {};
    fs::path scratch = fs::temp_directory_path() / ("twohands-bench-memory-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::vector<std::string> args = {exe.string(), "--seconds", std::to_string(LimitSeconds), "--data-dir",
                                     (scratch / "data").string()};
    std::vector<std::string> env;
    fs::path events;
    if (mode == Mode::WindowedEmpty) {
        fs::create_directories(scratch / "assets/scenes");
        std::ofstream(scratch / "assets/scenes/Empty.json") << R"({"objects": []})";
        env.push_back("TWOHANDS_ASSETS_DIR=" + (scratch / "assets").string());
        args.insert(args.end(), {"--scene", "Empty"});
    } else {
        events = scratch / "events.jsonl";
        args.insert(args.end(), {"--autoplay", "--events", events.string()});
    }
    if (mode == Mode::Headless)
        args.push_back("--headless");
    else if (!std::getenv("SDL_VIDEODRIVER"))
        env.push_back("SDL_VIDEODRIVER=offscreen");
    RunResult run = Run(args, env, events, seconds);
    fs::remove_all(scratch);
    return run;
}

void RunGame(benchmark::State& state, Mode mode) {
    if (!fs::exists(eng::test::GameExecutable()))
        return state.SkipWithError("no twohands executable beside the bench folder");
    const double seconds = mode == Mode::WindowedEmpty ? double(state.range(0)) : LimitSeconds;
    RunResult run;
    for (auto _ : state) {
        run = RunOnce(mode, seconds);
        if (!run.started) {
            state.SkipWithError("the game did not start");
            break;
        }
    }
    state.counters["peak_MB"] = double(run.peakKb) / 1024.0;
    if (mode != Mode::WindowedEmpty) state.counters["room_won"] = run.won ? 1 : 0;
}

// The game's own share: the windowed first room's peak minus the empty window's, both run in every
// iteration (goal: at most 32 MB).
void WindowedGameShare(benchmark::State& state) {
    double game = 0, empty = 0;
    bool won = true;
    for (auto _ : state) {
        RunResult e = RunOnce(Mode::WindowedEmpty, 10.0);
        RunResult g = RunOnce(Mode::Windowed, LimitSeconds);
        if (!e.started || !g.started) {
            state.SkipWithError("the game did not start");
            break;
        }
        empty += double(e.peakKb) / 1024.0;
        game += double(g.peakKb) / 1024.0;
        won = won && g.won;
    }
    const double n = double(state.iterations());
    state.counters["game_peak_MB"] = game / n;
    state.counters["empty_window_peak_MB"] = empty / n;
    state.counters["game_share_MB"] = (game - empty) / n;
    state.counters["room_won"] = won ? 1 : 0;
}

void WindowedFirstRoom(benchmark::State& state) { RunGame(state, Mode::Windowed); }
void WindowedEmptyScene(benchmark::State& state) { RunGame(state, Mode::WindowedEmpty); }
void HeadlessPlay(benchmark::State& state) { RunGame(state, Mode::Headless); }
BENCHMARK(WindowedGameShare)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(WindowedFirstRoom)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(WindowedEmptyScene)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(HeadlessPlay)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
