// Frame costs of the interface: a full-screen interface at 1080x1920 (a
// shop-like window: a grid of cells, a list of rows with texts, outlines, a
// masked area, buttons) laid out, hit-tested and turned into quads; and the
// same interface over a room of 200 lit primitives, drawn in an offscreen
// window (Mesa llvmpipe on the build machines), finished inside the timing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <epoxy/gl.h>
#include <string>

#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CreatePrimitive.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/LitRoom.h"
#include "support/OffscreenWindow.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// Builds one synthetic interface and measures it three ways: a world step plus its quad list
// without drawing, a single ray cast, and whole frames drawn and finished in a window. Each
// benchmark sets the screen size, makes a world, installs the UI module, builds the interface and
// runs a frame or two untimed before its loop. Screen size and input are static state that
// outlives a world, so 540x960 is put back at the end. The two frame benchmarks also keep their
// own clock, because their budget counter needs the elapsed time.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// Anchors on the parent's corners with a zero sizeDelta make the child as large as its parent, so
// in a 250 x 150 cell it is 250 x 150 as well.
RectTransform* Stretch(const std::string& name, Transform* parent) {
    RectTransform* rt = RectTransform::CreateObject(name, parent);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    return rt;
}

// Returns the text so that callers can go on with it: the prices get an outline on the same
// object, the popup turns on best fit.
Text* AddLabel(Transform* parent, const std::string& s, int size) {
    RectTransform* rt = Stretch("Label", parent);
    Text* t = rt->GetGameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

// About 520 graphics: 3 canvases, a 4x6 grid of shop cells, 24 list rows of three parts, buttons.
void BuildInterface() {
    RectTransform* root = RectTransform::CreateObject("Canvas");
    root->GetGameObject()->AddComponent<Canvas>();
    auto* scaler = root->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Equal to the screen size the benchmarks set, so the scale is 1 and one unit is one pixel; on
    // a 540x960 screen it would be 0.5.
    scaler->referenceResolution = {1080, 1920};
    Stretch("Background", root->GetTransform())->GetGameObject()->AddComponent<Image>()->color =
        Color(0.1f, 0.1f, 0.2f);

    RectTransform* grid = RectTransform::CreateObject("Grid", root->GetTransform());
    grid->anchorMin = {0, 0.5f};
    grid->anchorMax = {1, 1};
    grid->sizeDelta = {0, 0};
    grid->GetGameObject()->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.3f);
    grid->GetGameObject()->AddComponent<Mask>();
    auto* g = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
    // Four columns take 4 x 250 + 3 x 10 = 1030 of 1080 units, and 24 cells make six rows, 6 x 150
    // + 5 x 10 = 950 of the upper half's 960, so the mask cuts off no cell.
    g->cellSize = {250, 150};
    g->spacing = {10, 10};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 4;
    for (int i = 0; i < 24; ++i) {
        RectTransform* cell = RectTransform::CreateObject("Cell" + std::to_string(i), grid->GetTransform());
        cell->GetGameObject()->AddComponent<Image>();
        cell->GetGameObject()->AddComponent<Button>();
        Stretch("Icon", cell->GetTransform())->GetGameObject()->AddComponent<Image>()->color =
            Color::Yellow();
        Text* price = AddLabel(cell->GetTransform(), std::to_string(100 * i), 36);
        price->GetGameObject()->AddComponent<Outline>();
    }

    RectTransform* list = RectTransform::CreateObject("List", root->GetTransform());
    list->anchorMin = {0, 0};
    list->anchorMax = {1, 0.5f};
    list->sizeDelta = {0, 0};
    auto* v = list->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 4;
    for (int i = 0; i < 24; ++i) {
        RectTransform* row = RectTransform::CreateObject("Row" + std::to_string(i), list->GetTransform());
        row->GetGameObject()->AddComponent<Image>()->color = Color(0.3f, 0.3f, 0.3f);
        row->GetGameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 8;
        for (int k = 0; k < 3; ++k) {
            RectTransform* part = RectTransform::CreateObject("Part", row->GetTransform());
            part->GetGameObject()->AddComponent<Image>();
            // The number runs from 0 to 71 over the rows and parts, so no two of these labels
            // share the same string.
            AddLabel(part->GetTransform(), "Floor <size=30>" + std::to_string(i * 3 + k), 24);
        }
    }

    // A separate root canvas; its order of 10 places it over the first one, which keeps the
    // default order.
    RectTransform* popup = RectTransform::CreateObject("Popup");
    popup->GetGameObject()->AddComponent<Canvas>()->sortingOrder = 10;
    RectTransform* panel = RectTransform::CreateObject("Panel", popup->GetTransform());
    panel->sizeDelta = {400, 200};
    panel->GetGameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0.8f);
    AddLabel(panel->GetTransform(), "You got 1150 coins!", 40)->resizeTextForBestFit = true;

    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<StandaloneInputModule>();
    es->AddComponent<EventSystem>();
}

void BM_InterfaceFrame(benchmark::State& state) {
    Screen::SetSize(1080, 1920);
    // Drops pointer state an earlier benchmark left behind, since input does not belong to the
    // world.
    Input::Reset();
    test::TestWorld world;
    UiModule* ui = UiModule::Install(world);
    BuildInterface();
    // Start-up work and the first layout happen here, outside the timed loop.
    world.StepFrames(2);
    UiDrawList list;
    float x = 0;
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The pointer moves every frame, so hover and ray casts do real work.
        x = x > 1000 ? 0 : x + 7;
        // x climbs by 7 up to 1001 and then returns to 0, a sweep of 144 frames that stays inside
        // the 1080 pixels of width.
        Input::InjectMouseMove({x, 1500});
        world.Step(1.0f / 60.0f);
        // The list lives outside the loop, so afterwards it still holds the last frame's quads,
        // which both counters below read.
        list.Clear();
        ui->BuildDrawList(list, 1080, 1920);
        benchmark::DoNotOptimize(list.quads.data());
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.counters["quads"] = double(list.quads.size());
    // Pixels the quads cover, in screens: what a software rasteriser pays for.
    double area = 0;
    // Corners 0 and 2 are opposite, so their differences give width and height. Overlaps count
    // again each time: a full-screen quad adds 1.0 and the 400 x 200 popup panel about 0.04.
    for (const UiQuad& q : list.quads)
        area += double(q.corners[2].x - q.corners[0].x) * double(q.corners[2].y - q.corners[0].y);
    state.counters["fill_screens"] = area / (1080.0 * 1920.0);
    // Milliseconds per frame over the 16.7 ms budget of a 60 Hz frame.
    state.counters["budget_ratio"] = seconds * 1000.0 / double(state.iterations()) / kFrameBudgetMs;
    state.SetLabel(
        "1080x1920, ~520 graphics; goal <= 2 ms per frame (budget_ratio = share of a 16.7 ms frame)");
    Screen::SetSize(540, 960);
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll(benchmark::State& state) {
    Screen::SetSize(1080, 1920);
    test::TestWorld world;
    UiModule* ui = UiModule::Install(world);
    BuildInterface();
    // The loop below steps no further frames, so it times the hit test alone, against a layout
    // that stays put.
    world.StepFrames(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(ui->RaycastAll({300, 1500}));
    state.SetLabel("one ray through ~520 graphics; goal <= 50 us");
    Screen::SetSize(540, 960);
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

void BM_RoomAndInterfaceOffscreen(benchmark::State& state) {
    std::string error;
    auto window = test::OpenOffscreenWindow(&error, 1080, 1920);
    // Leaves before the screen size is changed, so there is nothing to restore on this path.
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    Screen::SetSize(1080, 1920);
    Input::Reset();
    {
        // The enclosing braces end the world and its renderer before the window closes, so the GL
        // context still exists while they release what they hold.
        test::TestWorld world;
        auto* renderer = world.AddModule<RenderModule>(world, true);
        UiModule::Install(world);
        // room:0 measures the interface alone over a cleared screen.
        const bool room = state.range(0) != 0;
        // This vector owns the room's materials and has to outlive every frame that draws with
        // them.
        auto materials = room ? test::BuildLitRoom() : std::vector<std::unique_ptr<Material>>{};
        if (!room) GameObject::Create("Main Camera")->AddComponent<Camera>();
        BuildInterface();
        auto frame = [&] {
            world.Step(1.0f / 60.0f);
            window->Present();
            // GL calls may return before the drawing is done; waiting here puts the whole cost of
            // a frame into that frame's time instead of just its submission.
            glFinish();
        };
        frame(); // uploads
        float x = 0;
        auto begin = std::chrono::steady_clock::now();
        for (auto _ : state) {
            x = x > 1000 ? 0 : x + 7;
            Input::InjectMouseMove({x, 1500});
            frame();
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // The renderer's figures must be read here, while the world that owns it is still alive.
        state.counters["draw_calls"] = renderer->Stats().drawCalls;
        state.counters["ui_quads"] = renderer->Stats().uiQuads;
        state.counters["budget_ratio"] = seconds * 1000.0 / double(state.iterations()) / kFrameBudgetMs;
    }
    Screen::SetSize(540, 960);
    state.SetLabel(state.range(0)
                       ? "200 lit primitives + this interface at 1080x1920 offscreen; goal <= 16.7 ms "
                         "(ratio <= 1)"
                       : "this interface alone at 1080x1920 offscreen");
}
// Real time matters because a software rasteriser such as llvmpipe draws on worker threads, whose
// work the main thread's CPU time would miss.
BENCHMARK(BM_RoomAndInterfaceOffscreen)
    ->ArgName("room")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
BENCHMARK_MAIN();
