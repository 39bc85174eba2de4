// The level interface of the shipped "Game" scene while the elevator panel pays a row: 8 coin copies in
// flight, the rope and elevator tweens of the next ride, and the room strip filling and marking rooms.
// A new ride starts every 1.25 s, so the coins of one overlap the ride of the next. Headless, the
// interface's logic (components, tweens, layout and quads) is measured against a 60 Hz frame (goal: at
// most 5 % of it); drawn at 1080x1920 over the elevator room in an offscreen window (Mesa llvmpipe on
// the build machines, glFinish inside the timing) against a whole frame (goal: at most 1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <epoxy/gl.h>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "FrameShare.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/di/Container.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/ui/ElevatorProgress.h"
#include "game/ui/FloorUI.h"
#include "game/ui/LevelsProgress.h"
#include "support/OffscreenWindow.h"
#include "support/TestWorld.h"

namespace {

constexpr int kRideFrames = 75;

// The interface part of the scene: the canvas with the safe-area root and the tap-to-play control, the
// event system, and the level controller hidden and without its level (its events are not raised here).
std::string InterfaceScene(const std::string& text) {
    auto scene = nlohmann::ordered_json::parse(text);
    std::set<int> keep{60, 91};
    int safeArea = -1;
    for (const auto& o : scene["objects"])
        if (o["name"] == "SafeArea") safeArea = o["id"].get<int>();
    bool grew = true;
    while (grew) {
        grew = false;
        for (const auto& o : scene["objects"])
            if (o.contains("parent") && !keep.count(o["id"].get<int>()) &&
                keep.count(o["parent"].get<int>()) &&
                (o["parent"] != 60 || o["id"] == safeArea || o["id"] == 420)) {
                keep.insert(o["id"].get<int>());
                grew = true;
            }
    }
    auto out = nlohmann::ordered_json::array();
    for (auto o : scene["objects"]) {
        if (o["id"] == 1) {
            o["active"] = false;
            o["components"][0]["fields"] = nlohmann::ordered_json::object();
            out.push_back(o);
        } else if (keep.count(o["id"].get<int>())) {
            out.push_back(o);
        }
    }
    scene["objects"] = out;
    return scene.dump();
}

struct Interface {
    game::ElevatorProgress* panel = nullptr;
    game::LevelsProgress* strip = nullptr;
    int64_t frame = 0;

    // A ride to row 2 (which pays its coins a second later), and a room of the strip started or finished.
    void Step(eng::test::TestWorld& world) {
        if (frame % kRideFrames == 0) {
            panel->SetUp(2);
            const int room = int(frame / kRideFrames) % 5;
            if ((frame / kRideFrames) % 2 == 0)
                strip->RoomStart(room);
            else
                strip->RoomFinish(room);
        }
        ++frame;
        world.StepFrames(1);
    }
};

bool Build(eng::test::TestWorld& world, Interface& ui, std::string& error) {
    eng::PlayerPrefs::Store().ResetToMemory();
    eng::Screen::SetSize(1080, 1920);
    world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
    eng::UiModule::Install(world);
    auto& services = eng::Container::Of(world);
    services.InstallProjectContext();
    services.InitializeServices();
    std::string text;
    if (!world.Assets().ReadFile("scenes/Game.json", text, error)) return false;
    auto built = world.BuildScene(InterfaceScene(text), "scenes/Game.json");
    if (!built.Ok()) return error = built.errors.front().Text(), false;
    ui.panel = world.FindObjectOfType<game::ElevatorProgress>(true);
    ui.strip = world.FindObjectOfType<game::LevelsProgress>(true);
    if (!ui.panel || !ui.strip) return error = "no elevator panel or room strip in the scene", false;
    ui.panel->GetGameObject()->SetActive(true);
    ui.strip->StageStart(0);
    for (int i = 0; i < 3 * kRideFrames; ++i)
        ui.Step(world); // coins in flight from here on
    return true;
}

// Coin copies alive now, beside the rows' own coin displays.
int CoinsInFlight(const Interface& ui) {
    int coins = 0;
    for (const auto& row : ui.panel->floors)
        for (int i = 0; row && i < row->GetTransform()->GetChildCount(); ++i)
            coins += row->GetTransform()->GetChild(i)->GetGameObject()->GetName() == "Coins(Clone)";
    return coins;
}

void BM_LevelInterfaceHeadless(benchmark::State& state) {
    eng::test::TestWorld world;
    Interface ui;
    std::string error;
    if (!Build(world, ui, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* module = eng::UiModule::Install(world);
    eng::UiDrawList list;
    int coins = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ui.Step(world);
        list.Clear();
        module->BuildDrawList(list, 1080, 1920);
        benchmark::DoNotOptimize(list.quads.data());
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    coins = CoinsInFlight(ui);
    state.counters["coins_in_flight"] = coins;
    state.counters["ui_quads"] = double(list.quads.size());
    bench::Report(state, ms, long(state.iterations()), coins > 0,
                  "elevator panel paying, strip filling; goal <= 5% of 16.7 ms (frame_budget_share <= 0.05)");
}
BENCHMARK(BM_LevelInterfaceHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LevelInterfaceDrawn(benchmark::State& state) {
    std::string error;
    auto window = eng::test::OpenOffscreenWindow(&error, 1080, 1920);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        eng::test::TestWorld world;
        auto* renderer = world.AddModule<eng::RenderModule>(world, true);
        Interface ui;
        if (!Build(world, ui, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The elevator room behind the panel, seen from the player's standpoint.
        auto* elevator = world.Assets().Load<eng::Prefab>("prefabs/rooms/ElevatorLoading.json");
        if (!elevator) {
            state.SkipWithError("no elevator room prefab");
            return;
        }
        eng::Instantiate(elevator);
        eng::GameObject* cam = eng::GameObject::Create("Camera");
        cam->GetTransform()->SetPosition({0.0f, 1.7f, -1.5f});
        cam->AddComponent<eng::Camera>();
        eng::GameObject::Create("Sun")->AddComponent<eng::Light>();
        auto step = [&] {
            ui.Step(world);
            window->Present();
            glFinish();
        };
        step(); // uploads
        const auto begin = std::chrono::steady_clock::now();
        for (auto _ : state)
            step();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        state.counters["draw_calls"] = renderer->Stats().drawCalls;
        state.counters["ui_quads"] = renderer->Stats().uiQuads;
        bench::Report(
            state, ms, long(state.iterations()), CoinsInFlight(ui) > 0,
            "the panel drawn at 1080x1920 over the elevator; goal <= 16.7 ms (frame_budget_share <= 1)");
    }
}
BENCHMARK(BM_LevelInterfaceDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
