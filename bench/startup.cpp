// Start-up to the first frame of "Game" with the logo wait set to 0 (goal:
// at most 100 ms headless).
//
// - InProcess: a fresh headless world set up as the executable does it
//   (interface, prefs, renderer without a window, project services), the
//   "Bootstrap" scene loaded and stepped at 60 frames per second until "Game"
//   is active and has run its first frame. The consent flow runs whole, with
//   its configuration and region cached for the day and no window or form to
//   wait for (a first start outside the GDPR and platform rules).
// - Process: the executable itself, from its start to its exit after the
//   frame count the in-process run needed (so it includes loading the
//   program, its shared library and the services, and its shutdown); the
//   assets are the shipped ones with the logo wait of "Bootstrap" set to 0,
//   and the run is offline (the built-in configuration, no region).

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/platform/Application.h"
#include "engine/platform/ScriptedPlayer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/consent/InvariantDateTime.h"
#include "game/consent/RegionCode.h"
#include "game/consent/UserConsentManager.h"
#include "game/consent/ZrtConfigLoader.h"
#include "game/framework/SplashScreen.h"
#include "game/integrations/ConsentState.h"
#include "support/Spawn.h"

namespace {

namespace fs = std::filesystem;

constexpr float FrameDt = 1.0f / 60.0f;
constexpr int FrameLimit = 600;

const fs::path& AssetsDir() {
    static const fs::path dir = fs::path(TWOHANDS_SOURCE_DIR) / "assets";
    return dir;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped "Bootstrap" scene with no logo wait.
std::string BootstrapWithoutLogoWait() {
    static const std::string text = std::regex_replace(ReadText(AssetsDir() / "scenes/Bootstrap.json"),
                                                       std::regex(R"("waitLoadTimeOnAwake"\s*:\s*[0-9.]+)"),
                                                       R"("waitLoadTimeOnAwake": 0)");
    return text;
}

// The consent configuration and region of an earlier start today: no GDPR window, no platform form.
void CacheConsentConfigAndRegion() {
    const std::string today = game::InvariantDateTime::FormatDate(game::InvariantDateTime::Today());
    eng::PlayerPrefs::SetString(
        game::ZrtConfigLoader::ConfigKey,
        R"({"schemaVersion": 1, "termsPrivacyVersion": 1, "gdpr": {"mode": "include", "countries": ["de"]},)"
        R"( "gdprNoWindowAfterRevoke": {"mode": "all"}, "gdprRevoke": {"mode": "include", "countries": ["de"]},)"
        R"( "cmp": {"mode": "include", "countries": ["de"]}, "att": {"mode": "none"}})");
    eng::PlayerPrefs::SetString(game::ZrtConfigLoader::DateKey, today);
    eng::PlayerPrefs::SetString(game::RegionCode::CodeKey, "us");
    eng::PlayerPrefs::SetString(game::RegionCode::DateKey, today);
}

bool HasScenes() {
    return fs::exists(AssetsDir() / "scenes/Bootstrap.json") && fs::exists(AssetsDir() / "scenes/Game.json");
}

// Runs the start-up in a fresh world; the frames it took until "Game" had run its first frame, or -1.
int StartToFirstGameFrame() {
    game::ConsentState::ResetForTests();
    game::SplashScreen::ResetShown();
    eng::PlayerPrefs::Store().ResetToMemory();
    game::UserConsentManager::ResetForNewRun();
    eng::Application::SetDevelopmentBuild(false); // a development build downloads whatever is cached
    CacheConsentConfigAndRegion();
    eng::World world;
    world.MakeCurrent();
    eng::AssetDatabase::Of(world).AddFileText("scenes/Bootstrap.json", BootstrapWithoutLogoWait());
    world.AddModule<eng::ScriptedPlayer>();
    eng::UiModule::Install(world);
    world.AddModule<eng::PrefsModule>(world);
    world.AddModule<eng::RenderModule>(world, false);
    auto& services = eng::Container::Of(world);
    services.InstallProjectContext();
    services.InitializeServices();
    auto& scenes = eng::SceneManager::Of(world);
    if (!scenes.LoadScene("Bootstrap")) return -1;
    for (int frame = 1; frame <= FrameLimit; ++frame) {
        bool gameWasActive = scenes.ActiveSceneName() == "Game";
        world.Step(FrameDt);
        if (gameWasActive) return frame;
    }
    return -1;
}

void InProcess(benchmark::State& state) {
    if (!HasScenes()) return state.SkipWithError("assets/scenes has no Bootstrap or no Game scene");
    eng::Log::SetStderrEnabled(false);
    int frames = 0;
    for (auto _ : state) {
        frames = StartToFirstGameFrame();
        if (frames < 0) return state.SkipWithError("\"Game\" never became active");
    }
    eng::Log::SetStderrEnabled(true);
    state.counters["frames"] = frames;
}
BENCHMARK(InProcess)->Unit(benchmark::kMillisecond);

// A scratch assets folder: links to the shipped assets, with the patched "Bootstrap" scene.
fs::path MakeAssetsWithoutLogoWait(const fs::path& scratch) {
    fs::path assets = scratch / "assets";
    fs::remove_all(assets);
    fs::create_directories(assets / "scenes");
    for (const auto& entry : fs::directory_iterator(AssetsDir()))
        if (entry.path().filename() != "scenes")
            fs::create_symlink(entry.path(), assets / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(AssetsDir() / "scenes"))
        if (entry.path().filename() != "Bootstrap.json")
            fs::create_symlink(entry.path(), assets / "scenes" / entry.path().filename());
    std::ofstream(assets / "scenes/Bootstrap.json", std::ios::binary) << BootstrapWithoutLogoWait();
    return assets;
}

// Runs the executable and waits for it; its exit status, or -1 when it could not start.
int RunExecutable(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    const pid_t pid = eng::test::SpawnQuiet(args, env);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Process(benchmark::State& state) {
    if (!HasScenes()) return state.SkipWithError("assets/scenes has no Bootstrap or no Game scene");
    fs::path exe = eng::test::GameExecutable();
    if (!fs::exists(exe)) return state.SkipWithError("no twohands executable beside the bench folder");
    eng::Log::SetStderrEnabled(false);
    const int frames = StartToFirstGameFrame();
    eng::Log::SetStderrEnabled(true);
    if (frames < 0) return state.SkipWithError("\"Game\" never became active");
    fs::path scratch = fs::temp_directory_path() / ("twohands-bench-startup-" + std::to_string(getpid()));
    fs::path assets = MakeAssetsWithoutLogoWait(scratch);
    const std::vector<std::string> args = {exe.string(), "--headless",
                                           "--frames",   std::to_string(frames),
                                           "--data-dir", (scratch / "data").string(),
                                           "--network",  "offline"};
    const std::vector<std::string> env = {"TWOHANDS_ASSETS_DIR=" + assets.string()};
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(scratch / "data"); // every run is a first launch
        state.ResumeTiming();
        if (RunExecutable(args, env) != 0) {
            state.SkipWithError("the executable failed");
            break;
        }
    }
    fs::remove_all(scratch);
    state.counters["frames"] = frames;
}
BENCHMARK(Process)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
