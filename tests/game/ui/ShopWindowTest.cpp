/*
 * Exercises the skin shop on a scene assembled from JSON text, where each rarity tab starts with a
 * single template cell. The rig builds that scene, opens the window and finds cells by skin id,
 * while the tests set coins and owned skins, press buttons and step time. The checks follow a
 * purchase from the pressed button through the reveal to the paid balance, and the coin counter
 * from a video reward to its new value. Skins and coins that a test needs at opening are set
 * before the rig's Open.
 */
#include <gtest/gtest.h>

#include <string>

#include "WindowRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/BuySkin.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/ShopTap.h"
#include "game/ui/ShopWindow.h"
#include "game/ui/ShowSoftReward.h"
#include "game/ui/SoftPanel.h"

using namespace game;
using namespace windowtest;

namespace {

// One template cell per tab: the skin picture, the worn mark, the owned and the locked look.
std::string Cell(int id, int parent, const char* name, int tab) {
    // Ids are offsets from the cell's base: for base 110 the button is 111, the ShopPanel 112 and
    // the three icons 113, 115 and 117. A new part needs an unused offset, and its references must
    // use the same one.
    auto n = [&](int k) { return std::to_string(id + k); };
    return R"(,
  {"id": )" +
           n(0) + R"(, "name": ")" + name + R"(", "parent": )" + std::to_string(parent) + R"(, "components": [
    {"id": )" +
           n(1) + R"(, "type": "Button"},
    {"id": )" +
           n(2) + R"(, "type": "ShopPanel", "fields": {"shopTap": {"ref": )" + std::to_string(tab) +
           R"(}, "UseIcon": {"ref": )" + n(3) + R"(}, "OpenIcon": {"ref": )" + n(5) +
           R"(}, "CloseIcon": {"ref": )" + n(7) + R"(}}}]},
  {"id": )" +
           n(3) + R"(, "name": "Use", "parent": )" + n(0) + R"(, "active": false, "components": []},
  {"id": )" +
           n(5) + R"(, "name": "Open", "parent": )" + n(0) + R"(, "active": false, "components": []},
  {"id": )" +
           n(7) + R"(, "name": "Close", "parent": )" + n(0) + R"(, "components": []})";
}

// One tab's JSON: its toggle in the shared group, its hidden grid and the template cell inside
// that grid. For id 100 the toggle is 101, the ShopTap 102, the grid 105 and the cell starts at
// 110. The text begins with a comma, so it can only follow another object in the list.
std::string Tab(int id, const char* name, int rarity) {
    return R"(,
  {"id": )" +
           std::to_string(id) + R"(, "name": ")" + name + R"(", "parent": 1, "components": [
    {"id": )" +
           std::to_string(id + 1) + R"(, "type": "Toggle", "fields": {"group": {"ref": 3}}},
    {"id": )" +
           std::to_string(id + 2) + R"(, "type": "ShopTap", "fields": {"_typeRarityTab": )" +
           std::to_string(rarity) + R"(, "_content": {"ref": )" + std::to_string(id + 5) +
           R"(}, "buySkin": {"ref": 52}}}]},
  {"id": )" +
           std::to_string(id + 5) + R"(, "name": ")" + name +
           R"(Grid", "parent": 1, "active": false, "components": []})" +
           Cell(id + 10, id + 5, (std::string(name) + "Cell").c_str(), id + 2);
}

// Joins the fixed objects and three tabs into one scene. The window's panel lists point at each
// tab's id plus 12, which is the ShopPanel of its template: 112, 212 and 312. Changing the offsets
// in Tab or Cell means changing these references too. Coins has no parent, so the counter stands
// outside the window, which starts hidden.
std::string ShopScene() {
    return std::string(R"({"objects": [
  {"id": 1, "name": "Shop", "active": false, "components": [
    {"id": 2, "type": "ShopWindow", "fields": {"CommonPanel": [{"ref": 112}], "RarePanel": [{"ref": 212}], "LegendaryPanel": [{"ref": 312}]}},
    {"id": 3, "type": "ToggleGroup"}]},
  {"id": 50, "name": "Buy", "parent": 1, "components": [
    {"id": 51, "type": "Button"},
    {"id": 52, "type": "BuySkin", "fields": {"_priceText": {"ref": 56}, "_buyBtn": {"ref": 51}, "shopWindow": {"ref": 2}}}]},
  {"id": 55, "name": "Price", "parent": 50, "components": [{"id": 56, "type": "Text"}]},
  {"id": 60, "name": "VideoCoins", "parent": 1, "components": [{"id": 61, "type": "Button"}, {"id": 62, "type": "ShowSoftReward", "fields": {"_countSoftReward": 100}}]},
  {"id": 70, "name": "Coins", "components": [{"id": 71, "type": "Text"}, {"id": 72, "type": "SoftPanel", "fields": {"countSoft": {"ref": 71}}}]})") +
           Tab(100, "Common", 0) + Tab(200, "Rare", 1) + Tab(300, "Legendary", 2) + "]}";
}

// Holds the built scene and the pointers the tests share; shop and buy stay null until Open has
// run.
class ShopRig : public WindowRig {
public:
    void Open() {
        built = Build(ShopScene());
        shop = Get<ShopWindow>(built, "Shop");
        buy = Get<BuySkin>(built, "Buy");
        shop->Open("");
        world.StepFrames(1);
    }
    // Looks through the cells of all three rarities, skipping empty references, and gives null
    // when none carries the skin. Worn and Owned use the result directly, so they need a skin that
    // has a cell.
    ShopPanel* CellOf(const std::string& skin) {
        for (R r : {R::Common, R::Rare, R::Legendary})
            for (auto& cell : shop->Panels(r))
                if (cell && cell->SkinId() == skin) return cell.Get();
        return nullptr;
    }
    bool Worn(const std::string& skin) { return CellOf(skin)->UseIcon->ActiveSelf(); }
    bool Owned(const std::string& skin) { return CellOf(skin)->OpenIcon->ActiveSelf(); }
    void Tab(const char* name) { Get<ShopTap>(built, name)->SetTab(true); }

    eng::SceneFile::BuildResult built;
    ShopWindow* shop = nullptr;
    BuySkin* buy = nullptr;
};

// Opening builds each tab from the catalogue (copying its template), marks the worn skin and switches
// to its tab; a locked cell's tap changes nothing, an owned cell's tap wears that skin.
TEST(Shop, OpeningMarksTheWornSkinAndItsTab) {
    ShopRig rig;
    rig.skins.TryOpenSkin("Ruby");
    rig.skins.SetSkin("Ruby");
    int opened = 0;
    rig.events.Subscribe<OnShopWindowOpen>(EventManager::Action([&] { ++opened; }));
    rig.Open();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(rig.shop->Panels(R::Common).size(), 3u);
    EXPECT_EQ(rig.shop->ActivePanel(), rig.CellOf("Ruby"));
    EXPECT_TRUE(rig.Worn("Ruby"));
    EXPECT_TRUE(WindowRig::Get<eng::Toggle>(rig.built, "Rare")->IsOn());
    EXPECT_TRUE(WindowRig::Find(rig.built, "RareGrid")->ActiveSelf());
    EXPECT_FALSE(WindowRig::Find(rig.built, "CommonGrid")->ActiveSelf());
    EXPECT_EQ(rig.buy->PriceShown(), 300);
    EXPECT_TRUE(rig.Owned("Default"));
    EXPECT_FALSE(rig.Owned("Gold"));

    rig.CellOf("Gold")->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(rig.skins.GetIdActiveSkin(), "Ruby");
    rig.Tab("Common");
    rig.CellOf("Default")->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(rig.skins.GetIdActiveSkin(), "Default");
    EXPECT_TRUE(rig.Worn("Default"));
    EXPECT_FALSE(rig.Worn("Ruby"));
    EXPECT_TRUE(WindowRig::Find(rig.built, "CommonGrid")->ActiveSelf());
}

// A buy pays when the reveal ends (0.1 s for a single locked cell), or at once when the shop closes
// during it or the next buy starts, which then completes without a reveal; each skin is paid once.
TEST(Shop, ABuyIsPaidWhenItsRevealEnds) {
    // Coins before, number of presses and coins left give the price by subtraction: 900 - 900 = 0
    // for the Legendary skin, 200 - 2 * 100 = 0 for two Common ones and 150 - 100 = 50 for one.
    struct Case {
        const char* name;
        const char* tab;
        int coins;
        int buys;
        bool closeDuringReveal;
        int left;
    } cases[] = {
        {"single candidate", "Legendary", 900, 1, false, 0},
        {"second buy during the reveal", "Common", 200, 2, false, 0},
        {"closed during the reveal", "Common", 150, 1, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopRig rig;
        rig.money.SetSoftMoney(c.coins);
        rig.Open();
        rig.Tab(c.tab);
        auto* button = WindowRig::Get<eng::Button>(rig.built, "Buy");
        button->Press();
        // Copied now because the waiting skin is cleared once it is paid, and the later checks
        // still need its name.
        const std::string first = rig.buy->WaitingSkin();
        ASSERT_FALSE(first.empty());
        EXPECT_FALSE(rig.skins.IsSkinOpen(first)) << "paid before the reveal ends";
        if (c.buys == 2) {
            button->Press();
            EXPECT_TRUE(rig.skins.IsSkinOpen(first));
            EXPECT_FALSE(rig.shop->IsRevealing());
        }
        if (c.closeDuringReveal) {
            rig.shop->Close();
            EXPECT_TRUE(rig.skins.IsSkinOpen(first));
        } else {
            // Half of the 0.1 s reveal: a single buy is still unpaid here, while the second press
            // has already settled the first. The next 0.3 s goes well beyond the end.
            rig.world.StepSeconds(0.05f);
            EXPECT_EQ(rig.skins.IsSkinOpen(first), c.buys == 2);
            rig.world.StepSeconds(0.3f);
        }
        EXPECT_TRUE(rig.skins.IsSkinOpen(first));
        EXPECT_EQ(rig.money.SoftMoney(), c.left);
        EXPECT_TRUE(rig.buy->WaitingSkin().empty());
        // Gives a reveal left running after the payment time to charge again, which the unchanged
        // balance rules out.
        rig.world.StepSeconds(0.5f);
        EXPECT_EQ(rig.money.SoftMoney(), c.left) << "paid twice";
    }
}

// Short of the price: "no money" and nothing starts; a rarity with nothing for sale hides the button.
TEST(Shop, NoMoneyAndNothingForSale) {
    ShopRig rig;
    rig.money.SetSoftMoney(100);
    rig.Open();
    rig.Tab("Legendary");
    WindowRig::Get<eng::Button>(rig.built, "Buy")->Press();
    EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Error, "no money"));
    EXPECT_TRUE(rig.buy->WaitingSkin().empty());
    EXPECT_EQ(rig.money.SoftMoney(), 100);
    rig.skins.TryOpenSkin("Gold");
    // Selects the tab again after Gold is opened, as the button's visibility is checked for the
    // tab just chosen.
    rig.Tab("Legendary");
    EXPECT_FALSE(WindowRig::Find(rig.built, "Buy")->ActiveSelf());
}

// A watched video adds the reward; the counter runs to the new balance in 0.5 s of real time, also
// while the game stands still.
TEST(Shop, VideoCoinsAndTheCounter) {
    ShopRig rig;
    rig.Ads(kVideoReady);
    rig.Open();
    auto* counter = WindowRig::Get<SoftPanel>(rig.built, "Coins");
    // Longer than the counter's 0.5 s run, so it rests on the starting balance before the reward
    // arrives.
    rig.world.StepSeconds(0.6f);
    const int start = rig.money.SoftMoney();
    EXPECT_EQ(counter->Shown(), start);
    WindowRig::Get<eng::Button>(rig.built, "VideoCoins")->Press();
    // Stops on the first frame where the balance moves, so the counter is caught near the start of
    // its run; 120 frames is the limit if no reward comes.
    for (int i = 0; i < 120 && rig.money.SoftMoney() == start; ++i)
        rig.world.StepFrames(1);
    ASSERT_EQ(rig.money.SoftMoney(), start + 100);
    eng::Time::SetTimeScale(0.0f);
    // About halfway through the run, so the number must lie strictly between the old and new
    // balance. With the 0.3 s that follows, 0.55 s have passed and it must have arrived.
    rig.world.StepSeconds(0.25f);
    EXPECT_GT(counter->Shown(), start);
    EXPECT_LT(counter->Shown(), start + 100);
    rig.world.StepSeconds(0.3f);
    EXPECT_EQ(counter->Shown(), start + 100);
    EXPECT_EQ(WindowRig::Get<eng::Text>(rig.built, "Coins")->GetText(), std::to_string(start + 100));
    // Put back because the scale is set through a static call and does not belong to the rig.
    eng::Time::SetTimeScale(1.0f);
}

// Each tab needs its template cell.
TEST(Shop, ATabWithoutItsTemplateIsReported) {
    // A bare window has all three panel lists empty, which gives one issue per list; the Rare one
    // comes second.
    ShopWindow shop;
    auto issues = shop.CheckData();
    ASSERT_EQ(issues.size(), 3u);
    EXPECT_EQ(issues[1].field, "RarePanel");
}

} // namespace
