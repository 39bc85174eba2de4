#include <gtest/gtest.h>

#include <string>

#include "UiRig.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/framework/GameSignals.h"
#include "game/framework/SceneLoader.h"
#include "game/level/StageSaveData.h"
#include "game/ui/IShopWindow.h"
#include "game/ui/NextLevelBtnHelper.h"
#include "game/ui/ShopBtnHelper.h"
#include "game/ui/SkipRewardButton.h"

using namespace game;
using eng::GameObject;

namespace {

// A shop window that only counts what it is asked.
class CountingShop : public eng::Component, public IShopWindow {
    ENG_TYPE(CountingShop)
public:
    void Open(const std::string&) override { ++opened; }
    void Close() override { ++closed; }
    int opened = 0, closed = 0;
};
ENG_REFLECT(CountingShop, eng::Component) {}

// The level controller on a hidden object, and a button that a scale tween shows (forward) and hides.
std::string Scene(const std::string& type, const std::string& extra = "") {
    return R"({"objects": [
      {"id": 1, "name": "GameController", "active": false, "components": [{"id": 2, "type": "GameController"}]},
      {"id": 3, "name": "Shop", "components": [{"id": 4, "type": "CountingShop"}]},
      {"id": 5, "name": "Button", "transform": {"scale": [0, 0, 0]}, "components": [
        {"id": 6, "type": "Button"},
        {"id": 7, "type": "TweenAnimation", "fields": {"autoPlay": false, "animations": [
          {"kind": 4, "endValue": [1, 1, 1], "duration": 0.2}]}},
        {"id": 8, "type": ")" +
           type + R"(", "fields": {"gameController": {"ref": 2}, "tween": {"ref": 7})" + extra + R"(}}]}]})";
}

bool Shown(uitest::UiRig& rig) {
    return rig.Find<eng::Button>("Button")->GetTransform()->GetLocalScale().x > 0.5f;
}
GameController* Controller(uitest::UiRig& rig) { return rig.Find<GameController>("GameController"); }

// Room number x CurStageNum x a video ready now, later or never: the button shows once a video is ready,
// never in room 4 or in room 0 of the very first level; a room that finishes while it waits cancels the
// wait and hides it.
TEST(LevelButtons, SkipButtonWaitsForAVideoOutsideTheExcludedRooms) {
    struct Case {
        int room, stageNum;
        float load; // seconds until a video is ready; negative: never
        bool shows;
    } cases[] = {
        {1, 0, 0.0f, true},  {1, 0, 2.0f, true},  {1, 0, -1.0f, false},
        {0, 0, 0.0f, false}, {0, 1, 0.0f, true},  {0, 1, 2.0f, true},
        {4, 1, 0.0f, false}, {4, 0, 2.0f, false}, {3, 2, 2.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room) + " CurStageNum " + std::to_string(c.stageNum) +
                     " load " + std::to_string(c.load));
        uitest::UiRig r;
        r.CompleteLevels(c.stageNum);
        r.AddAds(c.load);
        ASSERT_TRUE(r.Build(Scene("SkipRewardButton")));
        r.Find<GameController>("GameController")->OnRoomStart.Raise(c.room);
        r.world.StepSeconds(3.0f);
        EXPECT_EQ(Shown(r), c.shows);
    }
    uitest::UiRig rig;

    // A room that finishes while the button still waits: no button when the video comes.
    rig.AddAds(2.0f);
    ASSERT_TRUE(rig.Build(Scene("SkipRewardButton")));
    Controller(rig)->OnRoomStart.Raise(1);
    rig.world.StepSeconds(1.0f);
    EXPECT_TRUE(rig.Find<SkipRewardButton>("Button")->IsWaiting());
    Controller(rig)->OnRoomFinish.Raise(1);
    EXPECT_FALSE(rig.Find<SkipRewardButton>("Button")->IsWaiting());
    rig.world.StepSeconds(2.0f);
    EXPECT_FALSE(Shown(rig));
}

// The shop button starts hidden on the very first level and shown later; the popup sequence's lift shows
// it, the tap to ride on closes the shop and hides it, bonus levels hide it; its click opens the shop.
TEST(LevelButtons, ShopButtonFollowsThePopupSequence) {
    for (int stageNum : {0, 1}) {
        SCOPED_TRACE(stageNum);
        uitest::UiRig r;
        r.CompleteLevels(stageNum);
        ASSERT_TRUE(r.Build(Scene("ShopBtnHelper", R"(, "shopWindow": {"ref": 4})")));
        EXPECT_EQ(r.Find<ShopBtnHelper>("Button")->GetGameObject()->ActiveSelf(), stageNum > 0);
    }
    uitest::UiRig rig;

    ASSERT_TRUE(rig.Build(Scene("ShopBtnHelper", R"(, "shopWindow": {"ref": 4})")));
    auto* shop = rig.Find<CountingShop>("Shop");
    GameObject* button = rig.Find<ShopBtnHelper>("Button")->GetGameObject();
    EXPECT_FALSE(button->ActiveSelf());
    rig.Resolve<EventManager>().Send<OnClosePopupInLift>();
    rig.world.StepSeconds(0.5f);
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_TRUE(Shown(rig));
    rig.Find<eng::Button>("Button")->Press();
    EXPECT_EQ(shop->opened, 1);

    rig.Resolve<EventManager>().Send<OnNextFloorBtnClick>();
    rig.world.StepSeconds(0.5f);
    EXPECT_EQ(shop->closed, 1);
    EXPECT_FALSE(Shown(rig));

    Controller(rig)->OnStartBonusLevel.Raise();
    EXPECT_FALSE(button->ActiveSelf());
    Controller(rig)->OnFinishBonusLevel.Raise();
    EXPECT_TRUE(button->ActiveSelf());
}

// The continue button composes the next level and loads "Game" once, however often it is tapped.
TEST(LevelButtons, ContinueButtonStartsOneLevel) {
    uitest::UiRig rig;
    ASSERT_TRUE(rig.Build(R"({"objects": [{"id": 1, "name": "Continue", "components": [
      {"id": 2, "type": "Button"}, {"id": 3, "type": "NextLevelBtnHelper"}]}]})"));
    auto& stages = *rig.Resolve<SaveManager>().GetSaveData<StageSaveData>();
    auto* button = rig.Find<eng::Button>("Continue");
    button->Press();
    const auto composed = stages.CurrStage;
    EXPECT_FALSE(composed.empty());
    EXPECT_TRUE(SceneLoader::instance() && SceneLoader::instance()->IsLoadPending());
    stages.CurrStage.Clear();
    button->Press();
    EXPECT_TRUE(stages.CurrStage.empty()) << "the second tap composed another level";
}

} // namespace
