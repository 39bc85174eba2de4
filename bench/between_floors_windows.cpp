// Frame costs of the windows between floors: opening the skin shop over a
// 60-skin catalogue (the tab's template cell copied for every row, each cell
// set, the grids laid out), and one drag step of a skin over the merge board
// (the interface ray cast at the pointer, the partner's glow tweened in or
// out, one frame). Both are reported as a share of a 60 fps frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "FrameShare.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/EventManager.h"
#include "game/framework/SaveManager.h"
#include "game/level/MetaGameManager.h"
#include "game/level/MetaLevelsSettings.h"
#include "game/level/MetaSaveData.h"
#include "game/meta/MergeSaveData.h"
#include "game/meta/MoneyService.h"
#include "game/meta/PopupManager.h"
#include "game/meta/ProductConfig.h"
#include "game/meta/SkinsService.h"
#include "game/ui/ShopWindow.h"
#include "game/ui/SkinMerge.h"
#include "game/ui/SkinPanel.h"
#include "game/ui/WindowMerge.h"
#include "support/TestWorld.h"

using namespace game;
using R = SkinsConfig::TypeRaritySkin;

namespace {

// The project services over a catalogue of `skins` skins (levels 1 to 3 by rarity), bound for injection.
struct Services {
    // Works in two rounds. Events and saves are bound and initialised first, because the save data
    // filled in below has to exist before the services that depend on it, such as meta and skins,
    // are bound and initialised in the second round.
    explicit Services(int catalogueSize) {
        // The member initialisers have already run here, so the store is emptied after the
        // services are constructed but before the container initialises them.
        eng::PlayerPrefs::Store().ResetToMemory();
        for (int i = 0; i < catalogueSize; ++i) {
            SkinsConfig::HandSkinData row;
            // Rarity and level cycle with a period of three: skin 4 becomes "Skin4" with rarity
            // R(1) and level 2. A catalogue of 60 therefore holds 20 skins of each rarity, the
            // number BM_ShopOpening checks.
            row.IdSkin = i == 0 ? "Default" : "Skin" + std::to_string(i);
            row.RaritySkin = R(i % 3);
            row.Level = i % 3 + 1;
            catalogue.HandSkins.SkinDatas.push_back(row);
        }
        catalogue.DefaultSkinId = "Default";
        prices.SkinPrices.SoftPrizes = {{R::Common, 100}, {R::Rare, 300}, {R::Legendary, 900}};
        container.SetName("Main");
        // Only addresses of sibling members are handed over here and in the initialisers below, so
        // a Services object must stay where it was built: a copy would point into the original.
        container.SkinsConfig = &catalogue;
        container.ProductConfig = &prices;
        metaSettings.ContainerConfigs.emplace_back(&container);
        eng::Container& c = eng::Container::Of(world);
        c.BindInstance(events);
        c.BindInstance(saves);
        c.InitializeServices();
        auto metaSave = saves.GetSaveData<MetaSaveData>();
        metaSave->LastPlayedConteiner = "Main";
        metaSave->LevelContainers.push_back({"Main", 0});
        c.BindInstance(money);
        c.BindInstance(meta);
        c.BindInstance(skins);
        c.BindInstance(popups).As<IPopupManager>();
        c.InitializeServices();
    }

    // Declaration order matters: C++ constructs members from top to bottom and destroys them in
    // reverse. The services receive pointers to members declared above them, and the world,
    // declared last, is destroyed first, while the services bound in its container are still
    // alive.
    SkinsConfig catalogue;
    ProductConfig prices;
    MetaLevelsSettings container;
    MetaGameManager::Settings metaSettings;
    PopupManager::Settings popupSettings;
    SaveManager saves{GameSaveClasses()};
    EventManager events;
    MetaGameManager meta{&saves, &metaSettings};
    MoneyService money{&saves};
    SkinsService skins{&meta, &saves};
    PopupManager popups{&events, &saves, &popupSettings, &meta};
    eng::test::TestWorld world;
};

// Both anchors sit at the parent's (0, 0) corner, so x and y are offsets from there. The result
// carries no id and starts with a brace, which WithId relies on.
std::string Rect(float x, float y, float w, float h) {
    return R"({"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + ", " +
           std::to_string(h) + "]}}";
}
// Drops the component's opening brace and writes a new one with the id first: 11 and {"type": ...}
// give {"id": 11, "type": ...}. The component must be an object with at least one field, since the
// rest is joined on after a comma.
std::string WithId(int id, const std::string& component) {
    return "{\"id\": " + std::to_string(id) + ", " + component.substr(1);
}

// The shop: three tabs, each a grid with one template cell (picture, worn mark, owned and locked looks).
std::string ShopScene() {
    // The panel references 102, 202 and 302 are the ShopPanel components of the template cells
    // made in the loop, so they must follow its numbering. The shop starts inactive; opening it is
    // left to the benchmark.
    std::string s =
        R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"id": 2, "type": "RectTransform"}, {"id": 3, "type": "Canvas"}]},
      {"id": 10, "name": "Shop", "parent": 1, "active": false, "components": [)" +
        WithId(11, Rect(270, 480, 540, 960)) +
        R"(, {"id": 12, "type": "ShopWindow", "fields": {"CommonPanel": [{"ref": 102}], "RarePanel": [{"ref": 202}], "LegendaryPanel": [{"ref": 302}]}}]})";
    for (int t = 1; t <= 3; ++t) {
        // Each tab owns a block of one hundred ids, which keeps them unique: tab 2 has its cell at
        // 200, its tab object at 250 and its grid at 260. Offsets 0 to 12 belong to the cell and
        // its four children.
        const int b = t * 100;
        auto id = [&](int k) { return std::to_string(b + k); };
        s +=
            R"(,
      {"id": )" +
            id(50) + R"(, "name": "Tab", "parent": 10, "components": [{"id": )" + id(51) +
            R"(, "type": "ShopTap", "fields": {"_content": {"ref": )" + id(60) + R"(}}}]},
      {"id": )" +
            id(60) + R"(, "name": "Grid", "parent": 10, "components": [)" +
            WithId(b + 61, Rect(270, 480, 480, 700)) + R"(, {"id": )" + id(62) +
            R"(, "type": "GridLayoutGroup", "fields": {"cellSize": [140, 140], "spacing": [10, 10], "constraint": 1, "constraintCount": 3}}]},
      {"id": )" +
            id(0) + R"(, "name": "Cell", "parent": )" + id(60) + R"(, "components": [)" +
            WithId(b + 1, Rect(0, 0, 140, 140)) + R"(, {"id": )" + id(2) +
            R"(, "type": "ShopPanel", "fields": {"shopTap": {"ref": )" + id(51) +
            R"(}, "SkinIcon": {"ref": )" + id(4) + R"(}, "UseIcon": {"ref": )" + id(5) +
            R"(}, "OpenIcon": {"ref": )" + id(7) + R"(}, "CloseIcon": {"ref": )" + id(9) + R"(}}}, {"id": )" +
            id(10) + R"(, "type": "Button"}, {"id": )" + id(11) +
            R"(, "type": "Image"}]},
      {"id": )" +
            id(3) + R"(, "name": "Icon", "parent": )" + id(0) + R"(, "components": [{"id": )" + id(4) +
            R"(, "type": "Image"}]},
      {"id": )" +
            id(5) + R"(, "name": "Use", "parent": )" + id(0) +
            R"(, "active": false, "components": [{"id": )" + id(6) + R"(, "type": "Image"}]},
      {"id": )" +
            id(7) + R"(, "name": "Open", "parent": )" + id(0) +
            R"(, "active": false, "components": [{"id": )" + id(8) + R"(, "type": "Image"}]},
      {"id": )" +
            id(9) + R"(, "name": "Close", "parent": )" + id(0) + R"(, "components": [{"id": )" + id(12) +
            R"(, "type": "Image"}]})";
    }
    return s + "]}";
}

void BM_ShopOpening(benchmark::State& state) {
    Services services(60);
    double ms = 0.0;
    long opens = 0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Opening fills the scene with copied cells, so each iteration gets a fresh one. It is
        // built, and its first frame run, while the timer is paused.
        auto built = services.world.BuildScene(ShopScene());
        services.world.StepFrames(1);
        // The canvas is the only object without a parent, hence root 0, and the shop is its only
        // child.
        auto* shop = built.roots[0]->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<ShopWindow>();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        shop->Open("");
        // Layout is forced here so that it falls inside the measured opening and not in a later
        // frame.
        eng::Canvas::ForceUpdateCanvases();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        ++opens;
        state.PauseTiming();
        // One wrong count is enough to change the label for the whole run, since ok never returns
        // to true.
        ok = ok && shop->Panels(R::Common).size() == 20;
        eng::DestroyImmediate(built.roots[0]);
        state.ResumeTiming();
    }
    bench::Report(state, ms, opens, ok, "one opening of the shop over 60 skins");
}
BENCHMARK(BM_ShopOpening)->Unit(benchmark::kMillisecond);

// The merge board: nine cells tagged "Entity", two level-1 skins (cells 0 and 4) and free cells.
std::string BoardScene() {
    std::string s = R"({"objects": [
      {"id": 1, "name": "EventSystem", "components": [{"id": 2, "type": "EventSystem"}]},
      {"id": 3, "name": "Canvas", "components": [{"id": 4, "type": "RectTransform"}, {"id": 5, "type": "Canvas"}]},
      {"id": 10, "name": "Merge", "parent": 3, "components": [{"id": 11, "type": "RectTransform"}, {"id": 12, "type": "WindowMerge", "fields": {
        "obj": {"ref": 13}, "mergeConfig": {"asset": "config/BenchMerge.json"}, "btnBuy": {"ref": 15}, "btnNextLevel": {"ref": 16}, "skinPanels": [)";
    // Cell i has its SkinPanel at id 1002 + 20 * i, from 1002 to 1162, matching b + 2 in the loop
    // below. BM_MergeDragStep indexes skinPanels in this order.
    for (int i = 0; i < 9; ++i)
        s += (i ? ", " : "") + std::string("{\"ref\": ") + std::to_string(1002 + i * 20) + "}";
    s += R"(]}}]},
      {"id": 13, "name": "Panel", "parent": 10, "components": [{"id": 14, "type": "RectTransform"}, {"id": 15, "type": "Button"}, {"id": 16, "type": "Button"}]})";
    for (int i = 0; i < 9; ++i) {
        // Cells are 100 wide and 110 apart in three columns, leaving gaps of 10: cell 4 lies at
        // (170, 170) and cell 8 at (280, 280).
        const int b = 1000 + i * 20;
        auto id = [&](int k) { return std::to_string(b + k); };
        s += R"(,
      {"id": )" +
             id(0) + R"(, "name": "Cell", "parent": 13, "tag": "Entity", "components": [)" +
             WithId(b + 1, Rect(60 + (i % 3) * 110, 60 + (i / 3) * 110, 100, 100)) + R"(, {"id": )" + id(2) +
             R"(, "type": "SkinPanel", "fields": {"_curSkin": {"ref": )" + id(5) +
             R"(}, "levelSkin": {"ref": )" + id(10) + R"(}}}, {"id": )" + id(3) + R"(, "type": "Image"}]},
      {"id": )" +
             id(4) + R"(, "name": "Skin", "parent": )" + id(0) + R"(, "components": [{"id": )" + id(5) +
             R"(, "type": "SkinMerge", "fields": {"effect": {"ref": )" + id(7) + R"(}}}]},
      {"id": )" +
             id(6) + R"(, "name": "Glow", "parent": )" + id(4) +
             R"(, "active": false, "components": [{"id": )" + id(7) +
             R"(, "type": "CanvasGroup"}]},
      {"id": )" +
             id(8) + R"(, "name": "LabelBox", "parent": )" + id(0) + R"(, "components": []},
      {"id": )" +
             id(9) + R"(, "name": "Level", "parent": )" + id(8) + R"(, "components": [{"id": )" + id(10) +
             R"(, "type": "Text"}]})";
    }
    return s + "]}";
}

void BM_MergeDragStep(benchmark::State& state) {
    Services services(9);
    // The scene refers to this file by path and the board takes its skins from the saved levels,
    // so both are in place before the scene is built.
    services.world.Assets().AddFileText("config/BenchMerge.json",
                                        R"({"type": "MergeConfig", "fields": {"NeedToLevelUp": [3, 5, 7]}})");
    services.saves.GetSaveData<MergeSaveData>()->SkinLevel = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    auto built = services.world.BuildScene(BoardScene());
    services.world.StepFrames(1);
    auto* window = built.roots[1]->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<WindowMerge>();
    window->Open(true, {});
    services.world.StepFrames(30);
    SkinPanel* partner = window->skinPanels[0].Get();
    SkinPanel* free = window->skinPanels[8].Get();
    SkinMerge* skin = window->skinPanels[4]->Skin();
    eng::PointerEventData e;
    skin->OnBeginDrag(e);
    // Index 0 is the partner and index 1 the free cell. The check in the loop uses the same order
    // and runs before steps grows, while its parity still matches.
    const eng::Vector2 over[] = {partner->GetComponent<eng::RectTransform>()->GetScreenCenter(),
                                 free->GetComponent<eng::RectTransform>()->GetScreenCenter()};
    double ms = 0.0;
    long steps = 0;
    bool ok = true;
    for (auto _ : state) {
        // Even steps point at the partner and odd ones at the free cell, so the target changes
        // every time and no step is measured with the pointer at rest.
        e.position = over[steps % 2];
        const auto begin = std::chrono::steady_clock::now();
        skin->OnDrag(e);
        services.world.StepFrames(1);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        ok = ok && skin->Target() == (steps % 2 ? free : partner);
        ++steps;
    }
    skin->OnEndDrag(e);
    bench::Report(state, ms, steps, ok, "one drag step over the merge board");
}
// No unit is set, so the library prints its own time in nanoseconds, while ms_per_frame is in
// milliseconds.
BENCHMARK(BM_MergeDragStep);

} // namespace

BENCHMARK_MAIN();
