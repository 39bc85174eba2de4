// A hub frame: the shipped "MetaGame" scene with the avatar pacing on the first room's pad while coins
// flow into it (its price raised so the payment never ends), the physics, the trigger watchers, the
// camera following and the pad labels kept over their pads. Headless, the frame's logic is measured
// against a 60 Hz frame (goal: at most 5 % of it); drawn at 1080x1920 in an offscreen window (Mesa
// llvmpipe on the build machines, glFinish inside the timing) against a whole frame (goal: at most 1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <epoxy/gl.h>
#include <string>

#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "game/meta/MetaPlayer.h"
#include "game/meta/MoneyService.h"
#include "game/meta/ShopZone.h"
#include "support/OffscreenWindow.h"
#include "support/TestWorld.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// Builds the hub with a first room that costs more than a run can pay, and puts the avatar on its pad.
bool BuildHub(eng::test::TestWorld& world, game::MetaPlayer*& avatar, game::ShopZone*& pad,
              std::string& error) {
    eng::PlayerPrefs::Store().ResetToMemory();
    world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
    eng::UiModule::Install(world);
    auto& services = eng::Container::Of(world);
    services.InstallProjectContext();
    services.InitializeServices();
    services.Resolve<game::MoneyService>()->SetSoftMoney(1000000000);
    std::string text;
    if (!world.Assets().ReadFile("scenes/MetaGame.json", text, error)) return false;
    const std::string price = "\"startCost\": 60";
    const size_t at = text.find(price);
    if (at == std::string::npos) return error = "the first room's price is not 60", false;
    text.replace(at, price.size(), "\"startCost\": 100000000");
    auto built = world.BuildScene(text, "scenes/MetaGame.json");
    if (!built.Ok()) return error = built.errors.front().Text(), false;
    for (auto* p : world.FindObjectsOfType<game::ShopZone>())
        if (p->roomId == 1) pad = p;
    avatar = world.FindObjectOfType<game::MetaPlayer>();
    if (!pad || !avatar) return error = "no avatar or first pad", false;
    const eng::Vector3 on = pad->GetTransform()->GetPosition();
    avatar->GetComponent<eng::Rigidbody>()->SetPosition(on);
    world.StepFrames(30);
    return pad->IsPaying() ? true : (error = "the pad does not take coins", false);
}

// Paces across the pad: half a second each way at 0.3 of full speed.
void Pace(game::MetaPlayer& avatar, int64_t frame) {
    avatar.AddExternalInput({(frame / 30) % 2 == 0 ? 0.3f : -0.3f, 0.0f, 0.0f});
}

void BM_HubFrameHeadless(benchmark::State& state) {
    eng::test::TestWorld world;
    game::MetaPlayer* avatar = nullptr;
    game::ShopZone* pad = nullptr;
    std::string error;
    if (!BuildHub(world, avatar, pad, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int64_t frame = 0;
    const int before = pad->CurrCost();
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Pace(*avatar, frame++);
        world.StepFrames(1);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.counters["coins_per_frame"] = double(before - pad->CurrCost()) / double(frame);
    state.counters["budget_ratio"] = seconds * 1000.0 / double(state.iterations()) / kFrameMs;
    state.SetLabel(
        "hub logic, physics and watchers with a pad paying; goal <= 5% of 16.7 ms (ratio <= 0.05)");
}
BENCHMARK(BM_HubFrameHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HubFrameDrawn(benchmark::State& state) {
    std::string error;
    auto window = eng::test::OpenOffscreenWindow(&error, 1080, 1920);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        eng::test::TestWorld world;
        auto* renderer = world.AddModule<eng::RenderModule>(world, true);
        game::MetaPlayer* avatar = nullptr;
        game::ShopZone* pad = nullptr;
        if (!BuildHub(world, avatar, pad, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        int64_t frame = 0;
        auto step = [&] {
            Pace(*avatar, frame++);
            world.StepFrames(1);
            window->Present();
            glFinish();
        };
        step(); // uploads
        auto begin = std::chrono::steady_clock::now();
        for (auto _ : state)
            step();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.counters["draw_calls"] = renderer->Stats().drawCalls;
        state.counters["ui_quads"] = renderer->Stats().uiQuads;
        state.counters["budget_ratio"] = seconds * 1000.0 / double(state.iterations()) / kFrameMs;
    }
    state.SetLabel("the hub drawn at 1080x1920 with its interface; goal <= 16.7 ms (ratio <= 1)");
}
BENCHMARK(BM_HubFrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
