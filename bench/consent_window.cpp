// The GDPR window's interface costs, headless, for Arabic and Hindi:
// - its first frame: the texts prepared from the texts asset, the window
//   made from its template, fonts set and the layout built into draw quads;
// - a steady frame with the window open and navigating (input read, layout,
//   draw list).
// Each is reported as its share of the 16.67 ms frame (budget_ratio; goals
// 0.10 and 0.02).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiModule.h"
#include "game/consent/GDPRWindowController.h"
#include "game/consent/UserConsentLocalization.h"
#include "support/TestWorld.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
const char* const kCompany = "Two Hands Games";

struct Rig {
    explicit Rig(const char* locale) {
        setenv("LC_ALL", locale, 1);
        eng::Screen::SetSize(1080, 1920);
        eng::Input::Reset();
        ui = eng::UiModule::Install(world);
        world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
        texts = world.Assets().LoadResource<game::UserConsentLocalization>("UserConsentLocalization");
        prefab = world.Assets().Load<eng::Prefab>("prefabs/consent/GDPRWindow.json");
        if (texts) texts->OnEnable();
    }
    ~Rig() {
        unsetenv("LC_ALL");
        eng::Screen::SetSize(540, 960);
    }

    // Texts, window, one frame and the draw list: what the first frame of a window costs.
    eng::GameObject* OpenWindow() {
        eng::GameObject* root = eng::Instantiate(prefab);
        auto* window = root->GetComponent<game::GDPRWindowController>();
        window->Initialize([](bool) {}, texts->GetGDPRHeaderLocalized(false),
                           texts->GetGDPRDescriptionLocalized(kCompany, false),
                           texts->GetGDPRTermsButtonTextLocalized(false),
                           texts->GetGDPRPrivacyButtonTextLocalized(false), "https://terms",
                           "https://privacy", texts->GetAcceptText(false), texts->GetIsHindi(),
                           texts->IsOverflowRequired(), texts->GetIsThai(), texts->GetIsArabic(), kCompany,
                           nullptr, nullptr, texts->GetCurrentLanguage(), false);
        // The hidden window draws nothing: show it, so its whole layout is built as it will be shown.
        window->canvasGroup->SetAlpha(1);
        world.Step(1.0f / 60.0f);
        list.Clear();
        ui->BuildDrawList(list, 1080, 1920);
        return root;
    }

    eng::test::TestWorld world;
    eng::UiModule* ui = nullptr;
    game::UserConsentLocalization* texts = nullptr;
    eng::Prefab* prefab = nullptr;
    eng::UiDrawList list;
};

const char* LocaleOf(int64_t language) { return language == 0 ? "ar_EG.UTF-8" : "hi_IN.UTF-8"; }

void BM_GdprWindowFirstFrame(benchmark::State& state) {
    Rig rig(LocaleOf(state.range(0)));
    if (!rig.texts || !rig.prefab) {
        state.SkipWithError("the texts asset or the window template did not load");
        return;
    }
    // Fonts and glyphs are loaded once per run, as in the game: warm them outside the timing.
    eng::DestroyImmediate(rig.OpenWindow());
    double seconds = 0;
    for (auto _ : state) {
        auto begin = Clock::now();
        eng::GameObject* root = rig.OpenWindow();
        seconds += std::chrono::duration<double>(Clock::now() - begin).count();
        state.PauseTiming();
        eng::DestroyImmediate(root);
        state.ResumeTiming();
    }
    state.counters["quads"] = double(rig.list.quads.size());
    state.counters["budget_ratio"] = seconds * 1000.0 / double(state.iterations()) / kFrameBudgetMs;
    state.SetLabel(std::string(state.range(0) == 0 ? "Arabic" : "Hindi") + "; goal budget_ratio <= 0.10");
}
BENCHMARK(BM_GdprWindowFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GdprWindowSteadyFrame(benchmark::State& state) {
    Rig rig(LocaleOf(state.range(0)));
    if (!rig.texts || !rig.prefab) {
        state.SkipWithError("the texts asset or the window template did not load");
        return;
    }
    rig.OpenWindow();
    rig.world.StepFrames(game::GDPRWindowController::RevealFrames + 2);
    double seconds = 0;
    for (auto _ : state) {
        auto begin = Clock::now();
        rig.world.Step(1.0f / 60.0f);
        rig.list.Clear();
        rig.ui->BuildDrawList(rig.list, 1080, 1920);
        benchmark::DoNotOptimize(rig.list.quads.data());
        seconds += std::chrono::duration<double>(Clock::now() - begin).count();
    }
    state.counters["quads"] = double(rig.list.quads.size());
    state.counters["budget_ratio"] = seconds * 1000.0 / double(state.iterations()) / kFrameBudgetMs;
    state.SetLabel(std::string(state.range(0) == 0 ? "Arabic" : "Hindi") + "; goal budget_ratio <= 0.02");
}
BENCHMARK(BM_GdprWindowSteadyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
