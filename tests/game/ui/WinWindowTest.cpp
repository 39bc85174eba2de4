#include <gtest/gtest.h>

#include <string>

#include "WindowRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/CoinBagHelper.h"
#include "game/ui/RouletRewardManager.h"
#include "game/ui/WindowWin.h"

using namespace game;
using namespace windowtest;

namespace {

constexpr const char* kWinScene = R"({"objects": [
  {"id": 1, "name": "Win", "components": [{"id": 2, "type": "WindowWin", "fields": {
    "obj": {"ref": 3}, "btnReward": {"ref": 5}, "btnNoThx": {"ref": 7},
    "countSoft": {"ref": 9}, "countSoftReward": {"ref": 11}}}]},
  {"id": 3, "name": "Panel", "parent": 1, "active": false, "components": []},
  {"id": 4, "name": "Reward", "parent": 3, "components": [{"id": 5, "type": "Button"}]},
  {"id": 6, "name": "NoThx", "parent": 3, "components": [{"id": 7, "type": "Button"}]},
  {"id": 8, "name": "Soft", "parent": 3, "components": [{"id": 9, "type": "Text"}]},
  {"id": 10, "name": "SoftReward", "parent": 3, "components": [{"id": 11, "type": "Text"}]}]})";

constexpr const char* kRouletteScene = R"({"objects": [
  {"id": 1, "name": "Roulette", "components": [{"id": 2, "type": "RouletRewardManager", "fields": {
    "rewardUI": {"ref": 3}, "arrow": {"ref": 4}, "coinslable": {"ref": 6}, "youGetCoinsLable": {"ref": 8},
    "closeBtnObj": {"ref": 9},
    "rewardArrowPositions": [{"From": -100, "To": 0, "Multiplier": 1.5}, {"From": 0, "To": 100, "Multiplier": 1.25}]}}]},
  {"id": 3, "name": "Panel", "parent": 1, "active": false, "components": []},
  {"id": 4, "name": "Arrow", "parent": 3, "components": []},
  {"id": 5, "name": "Coins", "parent": 3, "components": [{"id": 6, "type": "Text"}]},
  {"id": 7, "name": "YouGet", "parent": 3, "components": [{"id": 8, "type": "Text", "fields": {"text": "You get {0}!"}}]},
  {"id": 9, "name": "Close", "parent": 3, "active": false, "components": []},
  {"id": 10, "name": "Bag", "components": [{"id": 11, "type": "CoinBagHelper"}]}]})";

// The opening reward and the video bonus grow with the levels completed; the bonus button works only
// with a video ready, and accepting it pays the bonus on top and closes the window.
TEST(WinWindow, PaysTheOpeningRewardAndTheVideoBonus) {
    struct Case {
        const char* name;
        int completed;
        const char* ads; // nullptr: no ad manager
        bool accept;
        const char* paid;
        const char* offered;
        int earned;
    } cases[] = {
        {"level 0, no ad manager", 0, nullptr, false, "550", "1100", 550},
        {"level 4, no video", 4, kNoVideo, false, "1150", "2300", 1150},
        {"level 4, bonus taken", 4, kVideoReady, true, "1150", "2300", 1150 + 2300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRig rig(c.completed);
        if (c.ads) rig.Ads(c.ads);
        auto built = rig.Build(kWinScene);
        auto* win = WindowRig::Get<WindowWin>(built, "Win");
        ASSERT_TRUE(rig.Entry("WindowWin"));
        const int before = rig.money.SoftMoney();
        rig.popups.OpenNextPopup();
        EXPECT_TRUE(WindowRig::Find(built, "Panel")->ActiveSelf());
        EXPECT_FALSE(rig.Entry("WindowWin")->canShow);
        EXPECT_EQ(WindowRig::Get<eng::Text>(built, "Soft")->GetText(), c.paid);
        EXPECT_EQ(WindowRig::Get<eng::Text>(built, "SoftReward")->GetText(), c.offered);
        auto* reward = WindowRig::Get<eng::Button>(built, "Reward");
        EXPECT_EQ(reward->interactable, c.ads == kVideoReady);
        if (c.accept) {
            win->RewardRequest();
            rig.world.StepSeconds(1.0f);
        } else {
            WindowRig::Get<eng::Button>(built, "NoThx")->Press();
        }
        EXPECT_FALSE(WindowRig::Find(built, "Panel")->ActiveSelf());
        EXPECT_EQ(rig.money.SoftMoney() - before, c.earned);
        EXPECT_FALSE(rig.popups.Ocupated());
        rig.events.Send<OnNextFloorBtnClick>();
        EXPECT_TRUE(rig.Entry("WindowWin")->canShow);
    }
}

// Each opening replaces the continuation of the close button: one tap closes once and runs only the
// latest continuation.
TEST(WinWindow, AnOpeningWithAContinuationReplacesTheLastOne) {
    WindowRig rig;
    auto built = rig.Build(kWinScene);
    auto* win = WindowRig::Get<WindowWin>(built, "Win");
    int first = 0, second = 0, closes = 0;
    rig.events.Subscribe<OnClosePopup>(EventManager::Action([&] { ++closes; }));
    win->Open(false, [&] { ++first; });
    win->Open(false, [&] { ++second; });
    WindowRig::Get<eng::Button>(built, "NoThx")->Press();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(closes, 1);
}

// A zone holds the arrow from just past From up to To; the label shows the base times the multiplier,
// rounded down, and keeps its value outside every zone; closing pays only the base, whatever it shows.
TEST(Roulette, ShowsTheMultipliedAmountAndPaysTheBase) {
    WindowRig rig;
    auto built = rig.Build(kRouletteScene);
    RouletRewardManager* roulette = RouletRewardManager::Instance();
    ASSERT_EQ(roulette, WindowRig::Get<RouletRewardManager>(built, "Roulette"));
    EXPECT_EQ(roulette->ZoneAt(-100.0f), nullptr);
    ASSERT_NE(roulette->ZoneAt(0.0f), nullptr);
    EXPECT_FLOAT_EQ(roulette->ZoneAt(0.0f)->Multiplier, 1.5f);
    EXPECT_FLOAT_EQ(roulette->ZoneAt(0.01f)->Multiplier, 1.25f);

    int finished = 0;
    roulette->ShowReward(50, [&] { ++finished; });
    eng::Transform* arrow = WindowRig::Find(built, "Arrow")->GetTransform();
    auto* label = WindowRig::Get<eng::Text>(built, "Coins");
    struct Step {
        float x;
        const char* shown;
    } steps[] = {{-50.0f, "75"}, {50.0f, "62"}, {500.0f, "62"}};
    for (const Step& s : steps) {
        arrow->SetLocalPosition({s.x, 0, 0});
        rig.world.StepFrames(1);
        EXPECT_EQ(label->GetText(), s.shown) << s.x;
    }
    EXPECT_FALSE(WindowRig::Find(built, "Close")->ActiveSelf());
    rig.world.StepSeconds(2.1f);
    EXPECT_TRUE(WindowRig::Find(built, "Close")->ActiveSelf());

    const int before = rig.money.SoftMoney();
    roulette->Close();
    EXPECT_EQ(rig.money.SoftMoney() - before, 50);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(WindowRig::Find(built, "Panel")->ActiveSelf());
}

// The label is formatted from the template read at creation, so a second showing shows its own base.
TEST(Roulette, TheLabelIsRightOnEveryShowing) {
    WindowRig rig;
    auto built = rig.Build(kRouletteScene);
    auto* youGet = WindowRig::Get<eng::Text>(built, "YouGet");
    for (int base : {50, 80}) {
        RouletRewardManager::Instance()->ShowReward(base, {});
        EXPECT_EQ(youGet->GetText(), "You get " + std::to_string(base) + "!");
        RouletRewardManager::Instance()->Close();
    }
}

// The first bag ever pays at once, even with a video ready, and runs only its tutorial list; a later
// one opens the roulette when a video is ready (paid on close) and pays at once otherwise.
TEST(CoinBag, FirstUseThenTheRouletteOrThePay) {
    struct Case {
        const char* name;
        bool used;
        const char* ads;
        bool roulette;
    } cases[] = {
        {"first use, video ready", false, kVideoReady, false},
        {"later, video ready", true, kVideoReady, true},
        {"later, no video", true, kNoVideo, false},
        {"later, no ad manager", true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRig rig;
        if (c.ads) rig.Ads(c.ads);
        if (c.used) eng::PlayerPrefs::SetInt(CoinBagHelper::TutorialKey, 1);
        auto built = rig.Build(kRouletteScene);
        auto* bag = WindowRig::Get<CoinBagHelper>(built, "Bag");
        int tutorial = 0, finished = 0;
        bag->OnFirstTutorialFinished.AddListener([&] { ++tutorial; });
        bag->OnRewardFinished.AddListener([&] { ++finished; });
        const int before = rig.money.SoftMoney();

        bag->TryShowReward();
        EXPECT_EQ(eng::PlayerPrefs::GetInt(CoinBagHelper::TutorialKey, 0), 1);
        EXPECT_EQ(tutorial, c.used ? 0 : 1);
        EXPECT_EQ(WindowRig::Find(built, "Panel")->ActiveSelf(), c.roulette);
        EXPECT_EQ(rig.money.SoftMoney() - before, c.roulette ? 0 : 50);
        EXPECT_EQ(finished, c.used && !c.roulette ? 1 : 0);
        if (!c.roulette) continue;
        RouletRewardManager::Instance()->Close();
        EXPECT_EQ(rig.money.SoftMoney() - before, 50);
        EXPECT_EQ(finished, 1);
    }
}

} // namespace
