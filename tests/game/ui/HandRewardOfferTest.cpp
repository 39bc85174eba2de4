#include <gtest/gtest.h>

#include <string>

#include "UiRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/HandRewardPopup.h"

using namespace game;

namespace {

// The offer's panel, hidden, with its reward button, picture and timer fill; the level controller on a
// hidden object.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "GameController", "active": false, "components": [{"id": 2, "type": "GameController"}]},
  {"id": 3, "name": "HandReward", "active": false, "components": [
    {"id": 4, "type": "HandRewardPopup", "fields": {"gameController": {"ref": 2}, "skinImage": {"ref": 8},
      "timerImage": {"ref": 10}, "rewardBtn": {"ref": 6}}}]},
  {"id": 5, "name": "Reward", "parent": 3, "components": [{"id": 6, "type": "Button"}]},
  {"id": 7, "name": "Skin", "parent": 3, "components": [{"id": 8, "type": "Image"}]},
  {"id": 9, "name": "Timer", "parent": 3, "components": [{"id": 10, "type": "Image"}]}]})";

class HandRewardOffer : public testing::Test {
protected:
    void Start(float videoLoad, const char* trial) {
        if (videoLoad != 0.0f || trial) rig.AddAds(videoLoad);
        if (trial) rig.Resolve<SkinsService>().SetSkinTemp(trial);
        ASSERT_TRUE(rig.Build(kScene));
        popup = rig.Find<HandRewardPopup>("HandReward");
        rig.Resolve<SkinsService>().OnSkinChange.Subscribe([this](const std::string& id) { worn = id; });
    }
    void RoomStart(int room) { rig.Find<GameController>("GameController")->OnRoomStart.Raise(room); }
    bool Shown() { return popup->GetGameObject()->ActiveSelf(); }
    std::string Trial() { return rig.Skins().PlayerTempGiftSkin.value_or(""); }

    uitest::UiRig rig;
    HandRewardPopup* popup = nullptr;
    std::string worn;
};

TEST_F(HandRewardOffer, WithoutATrialRoomFourShowsNothing) {
    Start(0.0f, nullptr);
    RoomStart(4);
    EXPECT_FALSE(Shown());
}

// Only room 4 opens it; the fill starts full and the countdown of 8 s of game time ends the trial, the
// hands going back to the chosen skin.
TEST_F(HandRewardOffer, CountdownEndsTheTrialAfterEightSeconds) {
    Start(-1.0f, "Gift_Robot");
    RoomStart(3);
    EXPECT_FALSE(Shown());
    RoomStart(4);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(popup->CurGiftSkin(), "Gift_Robot");
    EXPECT_FLOAT_EQ(popup->timerImage->GetFillAmount(), 1.0f);
    rig.world.StepSeconds(4.0f);
    EXPECT_NEAR(popup->timerImage->GetFillAmount(), 0.5f, 0.01f);
    popup->rewardBtn->Press(); // no video: nothing happens, the countdown goes on
    rig.world.StepSeconds(3.9f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Trial(), "Gift_Robot");
    rig.world.StepSeconds(0.2f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Trial(), "");
    EXPECT_EQ(worn, "Default");
}

// A watched video grants the gift, wears it and clears the trial.
TEST_F(HandRewardOffer, RewardedVideoKeepsTheGift) {
    Start(0.0f, "Gift_Robot");
    rig.world.StepSeconds(0.1f);
    RoomStart(4);
    popup->rewardBtn->Press();
    rig.world.StepSeconds(1.0f);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(rig.Skins().IsOpenSkin("Gift_Robot"));
    EXPECT_EQ(rig.Skins().PlayerSkin(), "Gift_Robot");
    EXPECT_EQ(Trial(), "");
    EXPECT_EQ(rig.Resolve<SkinsService>().GetIdActiveSkin(), "Gift_Robot");
}

// A trial the catalogue lacks: no offer, a warning naming the id, and the trial ends.
TEST_F(HandRewardOffer, TrialMissingFromTheCatalogueOpensNoOffer) {
    Start(-1.0f, "Gift_Gone");
    RoomStart(4);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(
        rig.log.Has(eng::LogLevel::Warning,
                    "HandRewardPopup: the skin on trial 'Gift_Gone' is not in the skin catalogue; no offer, "
                    "the trial ends"));
    EXPECT_EQ(Trial(), "");
}

} // namespace
