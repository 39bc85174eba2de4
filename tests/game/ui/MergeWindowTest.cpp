#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowRig.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/MergeSaveData.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/SkinMerge.h"
#include "game/ui/SkinPanel.h"
#include "game/ui/WindowMerge.h"

using namespace game;
using namespace windowtest;
using Board = std::vector<int>;

namespace {

// The merge window on a canvas: nine 100-pixel cells three to a row, each tagged "Entity" with its skin,
// glow and level label; the table needs 3, 5 and 7 skins to leave levels 1, 2 and 3.
std::string MergeScene(int cells = 9) {
    std::string s = R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"id": 2, "type": "RectTransform"}, {"id": 3, "type": "Canvas"}]},
      {"id": 10, "name": "Merge", "parent": 1, "components": [{"id": 11, "type": "RectTransform"}, {"id": 12, "type": "WindowMerge", "fields": {
        "obj": {"ref": 20}, "mergeConfig": {"asset": "config/TestMerge.json"}, "btnBuy": {"ref": 31}, "btnNextLevel": {"ref": 33},
        "progressBar": {"ref": 35}, "levelText": {"ref": 41}, "priceText": {"ref": 43}, "skinPanels": [)";
    for (int i = 0; i < cells; ++i)
        s += (i ? ", " : "") + std::string(R"({"ref": )") + std::to_string(1000 + i * 20 + 2) + "}";
    s += R"(]}}]},
      {"id": 20, "name": "Panel", "parent": 10, "active": false, "components": [{"id": 21, "type": "RectTransform"}]},
      {"id": 30, "name": "Buy", "parent": 20, "components": [{"id": 31, "type": "Button"}]},
      {"id": 32, "name": "Next", "parent": 20, "components": [{"id": 33, "type": "Button"}]},
      {"id": 34, "name": "Bar", "parent": 20, "components": [{"id": 35, "type": "ProgressBar", "fields": {"Fill": {"ref": 37}, "MinWidth": 0, "MaxWidth": 100}}]},
      {"id": 36, "name": "Fill", "parent": 34, "components": [{"id": 37, "type": "RectTransform"}]},
      {"id": 40, "name": "Level", "parent": 20, "components": [{"id": 41, "type": "Text"}]},
      {"id": 42, "name": "Price", "parent": 20, "components": [{"id": 43, "type": "Text"}]})";
    for (int i = 0; i < cells; ++i) {
        const int b = 1000 + i * 20;
        auto id = [&](int k) { return std::to_string(b + k); };
        const std::string n = std::to_string(i);
        s +=
            R"(,
      {"id": )" +
            id(0) + R"(, "name": "Cell)" + n + R"(", "parent": 20, "tag": "Entity", "components": [
        {"id": )" +
            id(1) +
            R"(, "type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
          "anchoredPosition": [)" +
            std::to_string(60 + (i % 3) * 110) + ", " + std::to_string(60 + (i / 3) * 110) +
            R"(], "sizeDelta": [100, 100]}},
        {"id": )" +
            id(2) + R"(, "type": "SkinPanel", "fields": {"_curSkin": {"ref": )" + id(5) +
            R"(}, "levelSkin": {"ref": )" + id(10) + R"(}}},
        {"id": )" +
            id(3) + R"(, "type": "Image"}]},
      {"id": )" +
            id(4) + R"(, "name": "Skin)" + n + R"(", "parent": )" + id(0) + R"(, "components": [
        {"id": )" +
            id(5) + R"(, "type": "SkinMerge", "fields": {"effect": {"ref": )" + id(7) + R"(}}}]},
      {"id": )" +
            id(6) + R"(, "name": "Glow)" + n + R"(", "parent": )" + id(4) +
            R"(, "active": false, "components": [
        {"id": )" +
            id(7) + R"(, "type": "CanvasGroup", "fields": {"alpha": 0}}]},
      {"id": )" +
            id(8) + R"(, "name": "LabelBox)" + n + R"(", "parent": )" + id(0) + R"(, "components": []},
      {"id": )" +
            id(9) + R"(, "name": "Lv)" + n + R"(", "parent": )" + id(8) + R"(, "components": [
        {"id": )" +
            id(10) + R"(, "type": "Text"}]})";
    }
    return s + "]}";
}

class MergeRig : public WindowRig {
public:
    MergeRig() {
        world.Assets().AddFileText("config/TestMerge.json",
                                   R"({"type": "MergeConfig", "fields": {"NeedToLevelUp": [3, 5, 7]}})");
        Build(
            R"({"objects": [{"id": 1, "name": "EventSystem", "components": [{"id": 2, "type": "EventSystem"}]}]})");
    }
    MergeSaveData& Save() { return *saves.GetSaveData<MergeSaveData>(); }
    // The board as the preference store holds it (written at the registry's tick).
    Board Stored() {
        world.StepFrames(1);
        SaveManager reread{GameSaveClasses()};
        reread.Initialize();
        return reread.GetSaveData<MergeSaveData>()->SkinLevel;
    }
    void Open(Board board = {}, int levelMerge = 1) {
        if (!board.empty()) Save().SkinLevel = board;
        Save().LevelMerge = levelMerge;
        built = Build(MergeScene());
        window = Get<WindowMerge>(built, "Merge");
        ASSERT_NE(window, nullptr);
        window->Open(true, {});
        world.StepSeconds(0.5f);
    }
    SkinPanel* Cell(int i) { return Get<SkinPanel>(built, "Cell" + std::to_string(i)); }
    std::string Text(const char* name) { return Get<eng::Text>(built, name)->GetText(); }
    // A drag of cell from's skin over the given cells, dropped on the last.
    void Drag(int from, std::vector<int> over) {
        SkinMerge* skin = Cell(from)->Skin();
        eng::PointerEventData e;
        skin->OnBeginDrag(e);
        for (int i : over) {
            e.position = Cell(i)->GetComponent<eng::RectTransform>()->GetScreenCenter();
            skin->OnDrag(e);
            world.StepFrames(1);
        }
        skin->OnEndDrag(e);
        world.StepSeconds(0.5f);
    }
    bool Glowing(int i) { return Find(built, "Glow" + std::to_string(i))->ActiveSelf(); }

    eng::SceneFile::BuildResult built;
    WindowMerge* window = nullptr;
};

// A new game shows one level-1 skin in cell 4, "LV.1" and the price 200; the window keeps the shop
// button on screen when it opens.
TEST(MergeWindow, ANewGameBoard) {
    MergeRig rig;
    int lifts = 0;
    rig.events.Subscribe<OnClosePopupInLift>(EventManager::Action([&] { ++lifts; }));
    rig.Open();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rig.Cell(i)->isBusy, i == 4) << i;
    EXPECT_EQ(rig.Cell(4)->Skin()->Level(), 1);
    EXPECT_EQ(rig.Text("Level"), "LV.1");
    EXPECT_EQ(rig.Text("Price"), "200");
    EXPECT_EQ(rig.Text("Lv4"), "1");
    EXPECT_EQ(lifts, 1);
}

// Each skin bought costs the price and fills the bar; the third raises the level to 2, the bar restarts
// at 0 of 5 and the price becomes 250. Exactly the price in coins buys and leaves nothing.
TEST(MergeWindow, BuyingFillsTheBarAndRaisesTheLevel) {
    MergeRig rig;
    rig.money.SetSoftMoney(600);
    rig.Open();
    auto* buy = MergeRig::Get<eng::Button>(rig.built, "Buy");
    for (int i = 0; i < 3; ++i)
        buy->Press();
    rig.world.StepSeconds(0.5f);
    EXPECT_EQ(rig.money.SoftMoney(), 0);
    EXPECT_EQ(rig.Save().LevelMerge, 2);
    EXPECT_FLOAT_EQ(rig.Save().ProgressLevel, 0.0f);
    auto* bar = MergeRig::Get<ProgressBar>(rig.built, "Bar");
    EXPECT_FLOAT_EQ(bar->Current(), 0.0f);
    EXPECT_FLOAT_EQ(bar->Max(), 5.0f);
    EXPECT_EQ(rig.Text("Level"), "LV.2");
    EXPECT_EQ(rig.Text("Price"), "250");
    int busy = 0;
    for (int i = 0; i < 9; ++i)
        busy += rig.Save().SkinLevel[size_t(i)] == 1;
    EXPECT_EQ(busy, 4);
    EXPECT_EQ(rig.Stored(), rig.Save().SkinLevel);
    // Short of coins and without a video the button does nothing.
    EXPECT_FALSE(buy->interactable);
    buy->Press();
    EXPECT_EQ(busy, 4);
}

// Drops: two level-2 skins make a level-3 skin the player owns and empty the source cell; a drop on a
// free cell moves the skin; two skins of the top catalogue level are refused; a drop on another level
// or outside any cell changes nothing.
TEST(MergeWindow, DropsMergeMoveOrGoBack) {
    struct Case {
        const char* name;
        Board board;
        int from;
        std::vector<int> over;
        Board want;
        const char* owned;
    } cases[] = {
        {"merge level 2", {2, 2, 0, 0, 0, 0, 0, 0, 0}, 0, {1}, {0, 3, 0, 0, 0, 0, 0, 0, 0}, "Gold"},
        {"move to a free cell", {0, 0, 0, 0, 1, 0, 0, 0, 0}, 4, {8}, {0, 0, 0, 0, 0, 0, 0, 0, 1}, nullptr},
        {"top level refused", {3, 3, 0, 0, 0, 0, 0, 0, 0}, 0, {1}, {3, 3, 0, 0, 0, 0, 0, 0, 0}, nullptr},
        {"other level", {1, 2, 0, 0, 0, 0, 0, 0, 0}, 0, {1}, {1, 2, 0, 0, 0, 0, 0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeRig rig;
        rig.Open(c.board);
        rig.Drag(c.from, c.over);
        EXPECT_EQ(rig.Save().SkinLevel, c.want);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(rig.Cell(i)->isBusy, c.want[size_t(i)] != 0) << i;
            if (c.want[size_t(i)]) {
                EXPECT_EQ(rig.Cell(i)->Skin()->Level(), c.want[size_t(i)]) << i;
            }
        }
        if (c.owned) {
            EXPECT_TRUE(rig.skins.IsSkinOpen(c.owned));
        }
        // The dragged skin is back in its cell.
        EXPECT_EQ(rig.Cell(c.from)->Skin()->GetTransform()->GetParent(), rig.Cell(c.from)->GetTransform());
        EXPECT_EQ(rig.Stored(), c.want);
    }
}

// Passing over a same-level cell lights its glow; moving on to a free cell fades it out and hides it.
TEST(MergeWindow, TheGlowFollowsThePartner) {
    MergeRig rig;
    rig.Open({1, 1, 0, 0, 0, 0, 0, 0, 0});
    SkinMerge* skin = rig.Cell(0)->Skin();
    eng::PointerEventData e;
    skin->OnBeginDrag(e);
    e.position = rig.Cell(1)->GetComponent<eng::RectTransform>()->GetScreenCenter();
    skin->OnDrag(e);
    rig.world.StepSeconds(0.6f);
    EXPECT_TRUE(rig.Glowing(1));
    EXPECT_EQ(skin->Target(), rig.Cell(1));
    EXPECT_FLOAT_EQ(rig.Cell(1)->Skin()->effect->GetAlpha(), 1.0f);
    e.position = rig.Cell(5)->GetComponent<eng::RectTransform>()->GetScreenCenter();
    skin->OnDrag(e);
    EXPECT_EQ(skin->Target(), rig.Cell(5));
    rig.world.StepSeconds(0.6f);
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(rig.Glowing(i)) << i;
    skin->OnEndDrag(e);
}

// A damaged stored board is repaired with warnings: padded to nine cells, levels clamped to the
// catalogue and the merge level to the table; a cell whose level has no catalogue skin stays empty.
TEST(MergeWindow, ADamagedStoredBoardIsRepaired) {
    MergeRig rig;
    rig.catalogue.HandSkins.SkinDatas.erase(rig.catalogue.HandSkins.SkinDatas.begin() + 3,
                                            rig.catalogue.HandSkins.SkinDatas.begin() + 5); // no level 2
    rig.Open({9, -2, 2, 1, 0, 0, 0}, 12);
    EXPECT_EQ(rig.Save().SkinLevel, (Board{3, 0, 2, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rig.Save().LevelMerge, 3);
    EXPECT_TRUE(
        rig.world.log.Has(eng::LogLevel::Warning,
                          "Merge board: the stored board has 7 cells instead of nine; padded or trimmed "
                          "to nine"));
    EXPECT_TRUE(rig.Cell(0)->isBusy);
    EXPECT_FALSE(rig.Cell(2)->isBusy);
    EXPECT_TRUE(rig.Cell(3)->isBusy);
}

// The board's data is checked once: nine cells and a merge table that is not empty.
TEST(MergeWindow, DesignerDataIsChecked) {
    MergeRig rig;
    auto built = rig.world.BuildScene(MergeScene(8));
    auto issues = MergeRig::Get<WindowMerge>(built, "Merge")->CheckData();
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].field, "skinPanels");
    MergeConfig empty;
    EXPECT_EQ(empty.Validate().size(), 1u);
}

} // namespace
