// twohands: the game's executable.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/AssetChecker.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/platform/ScriptedPlayer.h"
#include "engine/platform/SdkEventLog.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/runner/WindowedRunner.h"
#include "engine/ui/ScriptedTap.h"
#include "engine/ui/UiModule.h"
#include "game/autoplay/ConsentAutoplay.h"
#include "game/autoplay/HubAutoplay.h"
#include "game/autoplay/RoomAutoplay.h"
#include "game/consent/NetworkOptions.h"
#include "game/framework/SceneLoader.h"
#include "game/integrations/ConsentState.h"

namespace {

// $XDG_DATA_HOME/twohands, else ~/.local/share/twohands.
std::filesystem::path DefaultDataDir() {
    // An XDG_DATA_HOME that is set but empty counts as unset, so with HOME=/home/u the result is
    // /home/u/.local/share/twohands.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "twohands";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "twohands";
    // With neither variable the path is relative, so the data lands under the working directory.
    return "twohands-data";
}

// Loads the start scene: the one asked for, else "Bootstrap" when the game has one, else the level scene
// "Game" when it has that. False when it is broken.
bool StartScene(eng::World& world, const std::string& asked) {
    std::string name = asked;
    // The loop only fills an empty name. An asked scene breaks out in the first pass before any
    // file is read, and finding "Bootstrap" keeps "Game" from being tried.
    for (const char* fallback : {"Bootstrap", "Game"}) {
        std::string text, error;
        if (!name.empty()) break;
        // Only the success of the read matters here; the text and the error are dropped, so a
        // missing fallback is passed over in silence.
        if (eng::AssetDatabase::Of(world).ReadFile(std::string("scenes/") + fallback + ".json", text, error))
            name = fallback;
    }
    // Still empty means that no scene was asked for and neither fallback could be read. That
    // counts as success, and main goes on to run the world.
    if (name.empty()) {
        eng::Log::Info("No start scene: running an empty world");
        return true;
    }
    // Only the bootstrap scene runs the consent flow; a scene started directly plays without it.
    if (name != "Bootstrap") game::ConsentState::SkipFlow();
    // The consent decision above comes before this call, so the scene's components already find it
    // made when they are loaded.
    if (eng::SceneManager::Of(world).LoadScene(name)) {
        // Only the bootstrap scene brings the loader; the others switch scenes through it too.
        game::SceneLoader::Provide();
        return true;
    }
    std::fprintf(stderr, "twohands: the start scene '%s' cannot be loaded (errors above)\n", name.c_str());
    return false;
}

} // namespace

// Setup runs from what is cheap to refuse to what needs cleaning up: options, log and event files,
// the input script, window, preferences, world, modules, services, start scene. A failing step
// prints its reason and returns 1; a completed run returns the world's exit code unless the
// screenshot failed.
int main(int argc, char** argv) {
    CLI::App app{"Two Hands: shoot the blue and the red hand at the targets of each room."};
    bool headless = false;
    float frameDt = 1.0f / 60.0f;
    // Negative stands for "not given", for the seconds below too. The option checks refuse
    // negative values, so the command line cannot produce one by itself.
    long long frames = -1;
    double seconds = -1.0;
    std::string logFile;
    std::string inputFile;
    std::string eventsFile;
    std::string sdkFile;
    std::string dataDir;
    unsigned seed = 0;
    // Tells --seed 0 from no --seed at all, since both leave the value 0.
    bool seeded = false;
    bool checkAssets = false;
    bool autoplay = false;
    std::string startScene;
    std::string screenshot;
    // The option pointer is kept so that --screenshot can be declared incompatible with it further
    // down.
    auto* headlessFlag =
        app.add_flag("--headless", headless,
                     "No window, no GL, no audio device; frames advance by a fixed simulated step");
    app.add_option("--frame-dt", frameDt, "Simulated frame duration in headless mode (seconds)")
        ->check(CLI::PositiveNumber);
    app.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", seconds, "Stop after S seconds of simulated (headless) or real time")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--log", logFile, "Write the engine log to FILE");
    auto* inputOption = app.add_option("--input", inputFile, "Play a scripted player from FILE (JSON steps)");
    app.add_flag("--autoplay", autoplay,
                 "Play every room entered with its own solution script, accept the GDPR window and tap on "
                 "through the windows")
        ->excludes(inputOption);
    app.add_option("--events", eventsFile, "Append one JSON line per SDK call to FILE");
    app.add_option("--sdk", sdkFile,
                   "Behaviour of the SDK stand-ins from FILE (JSON, one member per stand-in)");
    app.add_option("--data-dir", dataDir, "Where prefs.sqlite and logs live");
    app.add_option("--screenshot", screenshot, "Write a PNG of the last frame to FILE (needs a window)")
        ->excludes(headlessFlag);
    // A callback rather than a bound variable, because one option has to set both the seed and the
    // mark that it was given.
    app.add_option_function<unsigned>(
        "--seed", [&](unsigned v) { seed = v, seeded = true; }, "Seed of the engine's random generator");
    app.add_option(
        "--scene", startScene,
        "Start in scene NAME (assets/scenes/NAME.json) instead of \"Bootstrap\" (or \"Game\" without it)");
    app.add_flag("--check-assets", checkAssets,
                 "Load every scene, prefab and configuration asset, print each error, exit 1 on any");
    // The network options join the same parser, so they must be added before parsing; their values
    // can be checked only after it.
    game::NetworkOptions network;
    network.Add(app);
    // The macro returns from main itself on a parse error or --help, at a point where no file,
    // window or store has been opened.
    CLI11_PARSE(app, argc, argv);
    if (std::string error; !network.Check(error)) {
        std::fprintf(stderr, "twohands: %s\n", error.c_str());
        return 1;
    }

    // This mode ends before the log, window and preference files are opened, so it needs no
    // display and leaves the data folder alone.
    if (checkAssets) {
        eng::World world;
        // The services, so components are checked injected as they play (saves stay in memory).
        eng::Container& services = eng::Container::Of(world);
        services.InstallProjectContext();
        services.InitializeServices();
        auto report = eng::AssetChecker::Run(world, eng::AssetDatabase::DefaultRoot());
        // Errors go to stderr and the summary to stdout, so a calling script can separate them.
        for (const eng::LoadError& e : report.errors)
            std::fprintf(stderr, "%s\n", e.Text().c_str());
        std::printf("%s\n", report.Summary().c_str());
        return report.errors.empty() ? 0 : 1;
    }

    // The log is opened before the window, the preferences and the world, so messages from their
    // startup reach the file too.
    if (!logFile.empty() && !eng::Log::SetFile(logFile)) {
        std::fprintf(stderr, "twohands: cannot open log file %s\n", logFile.c_str());
        return 1;
    }
    if (!eventsFile.empty() && !eng::SdkEventLog::Open(eventsFile)) {
        std::fprintf(stderr, "twohands: cannot open events file %s\n", eventsFile.c_str());
        return 1;
    }
    std::vector<eng::ScriptStep> script;
    // The script is parsed before a window appears, so a bad file ends the run early. The steps
    // wait in `script` until the player module exists.
    if (!inputFile.empty()) {
        std::string error;
        auto steps = eng::ScriptedPlayer::Load(inputFile, error);
        if (!steps) {
            std::fprintf(stderr, "twohands: %s\n", error.c_str());
            return 1;
        }
        script = std::move(*steps);
    }
    // Seeding comes before the world is created, so random numbers drawn while services and scene
    // start belong to the seeded sequence.
    if (seeded) eng::Random::InitState(seed);

    // The window goes after the world, whose renderer still needs the GL context while shutting down.
    std::unique_ptr<eng::Window> window;
    // In headless mode the pointer stays null; the only later use of the window is in the windowed
    // branch at the end.
    if (!headless) {
        std::string error;
        window = eng::Window::Open(eng::WindowSettings{}, &error);
        if (!window) {
            std::fprintf(stderr, "twohands: %s (run with --headless, or set SDL_VIDEODRIVER=offscreen)\n",
                         error.c_str());
            return 1;
        }
    }

    if (dataDir.empty()) dataDir = DefaultDataDir().string();
    // Both stores are opened before any service or scene component starts, so these find the saved
    // values from their first read.
    eng::PlayerPrefs::OpenInDataDir(dataDir);
    eng::PlatformSharedPrefs::OpenInDataDir(dataDir);
    // One store being read-only is enough for the warning, and the run continues.
    if (eng::PlayerPrefs::Store().IsReadOnly() || eng::PlatformSharedPrefs::Store().IsReadOnly())
        eng::Log::Warning(
            "The data folder " + dataDir +
            " cannot be written: playing from its saved progress, but progress will not be saved");
    // Closed after the world is gone (it saves on shutdown), so the files alone hold everything.
    struct ClosePrefsAtExit {
        // Locals are destroyed in reverse order of declaration: first the world, then this guard,
        // then the window. The early returns below go through the same sequence.
        ~ClosePrefsAtExit() {
            eng::PlayerPrefs::Close();
            eng::PlatformSharedPrefs::Close();
        }
    } closePrefs;

    // Must stay declared after the window and the preference guard, since that position makes it
    // the first of the three to be destroyed.
    eng::World world;
    network.Apply(world);
    if (std::string error; !sdkFile.empty() && !eng::ApplySdkFile(world, sdkFile, error)) {
        std::fprintf(stderr, "twohands: %s\n", error.c_str());
        return 1;
    }
    // The player is added even without a script, because the tap connection below needs one to
    // attach to.
    auto* player = world.AddModule<eng::ScriptedPlayer>();
    if (!inputFile.empty()) player->Play(std::move(script), inputFile);
    // Before the start scene, so it sees the level controller arrive.
    if (autoplay) {
        world.AddModule<game::RoomAutoplay>(world);
        world.AddModule<game::HubAutoplay>(world);
        world.AddModule<game::ConsentAutoplay>(world);
    }
    // The interface applies the frame's input and takes the script's taps and joystick.
    eng::UiModule::Install(world);
    eng::ScriptedTap::Connect(world, *player);
    world.AddModule<eng::PrefsModule>(world);
    // The render module is present in headless runs as well and is told by the flag that there is
    // no window.
    world.AddModule<eng::RenderModule>(world, !headless);
    // Headless runs keep the audio manager's recording backend and never open an audio device.
    if (!headless)
        eng::AudioManager::Of(world).SetBackend(
            std::make_unique<eng::SdlAudioBackend>(eng::AssetDatabase::Of(world).Root()));
    // Services first, so the start scene's components find them when they are injected.
    auto& services = eng::Container::Of(world);
    services.InstallProjectContext();
    services.InitializeServices();
    // Everything the scene relies on is in place by now. Returning here still destroys the world
    // and closes both stores.
    if (!StartScene(world, startScene)) return 1;
    eng::RunLimits limits;
    limits.frameDt = frameDt;
    limits.maxFrames = frames;
    limits.maxSeconds = seconds;
    if (headless) {
        // The default applies only when neither limit was given; at the standard step of 1/60
        // second it comes to about 600 frames. An explicit --frames 0 counts as a limit.
        if (frames < 0 && seconds < 0) limits.maxSeconds = 10.0; // an empty world has nothing to wait for
        eng::HeadlessRunner::Run(world, limits);
        return world.ExitCode();
    }
    eng::WindowedRunResult run = eng::WindowedRunner::Run(world, *window, limits, screenshot);
    // A failed screenshot takes precedence over the world's own exit code.
    if (!run.screenshotError.empty()) {
        std::fprintf(stderr, "twohands: %s\n", run.screenshotError.c_str());
        return 1;
    }
    return world.ExitCode();
}
