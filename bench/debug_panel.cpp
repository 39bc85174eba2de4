// The debug panel of the level scene, open at 1080x1920 with a button per
// shipped stage: layout, hit tests (the pointer moves every frame) and quads
// per frame, as a share of the 16.67 ms frame. Goal: a share of at most 0.05.
// The panel is the Game scene's own, read from assets/scenes/Game.json.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiModule.h"
#include "game/debug/CheatLoadingStage.h"
#include "support/DebugPanelScene.h"
#include "support/TestWorld.h"

namespace {

constexpr double FrameMs = 1000.0 / 60.0;
constexpr const char* PanelRoot = "DebugTools";

void BM_OpenDebugPanelFrame(benchmark::State& state) {
    const bool wasDevelopment = eng::Application::IsDevelopmentBuild();
    eng::Application::SetDevelopmentBuild(true);
    eng::Screen::SetSize(1080, 1920);
    eng::Input::Reset();
    double seconds = 0;
    size_t buttons = 0, quads = 0;
    {
        eng::test::TestWorld world;
        world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
        eng::UiModule* ui = eng::UiModule::Install(world);
        auto built = world.BuildScene(eng::test::DebugPanelScene(), "scenes/Game.json");
        if (!built.Ok()) {
            state.SkipWithError("the Game scene's debug panel does not build");
            return;
        }
        eng::GameObject* root = nullptr;
        for (eng::GameObject* r : built.roots)
            if (r->GetName() == PanelRoot) root = r;
        root->GetTransform()->Find("DebugPanel")->GetGameObject()->SetActive(true);
        world.StepFrames(2);
        auto* picker = root->GetTransform()
                           ->Find("DebugPanel/StageGrid")
                           ->GetGameObject()
                           ->GetComponent<game::CheatLoadingStage>();
        buttons = picker->Buttons().size();
        eng::UiDrawList list;
        float y = 0;
        const auto begin = std::chrono::steady_clock::now();
        for (auto _ : state) {
            // Over the stage grid, so hover and ray casts do real work.
            y = y > 1900 ? 0 : y + 11;
            eng::Input::InjectMouseMove({540, y});
            world.Step(1.0f / 60.0f);
            list.Clear();
            ui->BuildDrawList(list, 1080, 1920);
            benchmark::DoNotOptimize(list.quads.data());
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        quads = list.quads.size();
    }
    state.counters["stage_buttons"] = double(buttons);
    state.counters["quads"] = double(quads);
    state.counters["frame_budget_share"] = seconds * 1000.0 / double(state.iterations()) / FrameMs;
    state.SetLabel("open debug panel at 1080x1920; goal share <= 0.05");
    eng::Screen::SetSize(540, 960);
    eng::Application::SetDevelopmentBuild(wasDevelopment);
}
BENCHMARK(BM_OpenDebugPanelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
