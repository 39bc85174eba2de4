/*
 * Drives a popup assembled by hand, its panel and two buttons assigned straight to its fields,
 * through opening, waiting and pressing. Time moves when a test steps the world, and a counter
 * subscribed to OnClose shows how often the popup let the game continue. The tests cover the
 * delayed button, an early tap and a tap with nothing subscribed.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/RoomCompletePopup.h"
#include "support/TestWorld.h"

using eng::GameObject;
using game::RoomCompletePopup;

namespace {

class RoomCompletePopupTest : public testing::Test {
protected:
    void SetUp() override {
        GameObject* root = GameObject::Create("RoomComplete");
        popup = root->AddComponent<RoomCompletePopup>();
        popup->mainObj = GameObject::Create("Panel", root->GetTransform());
        // Hidden first, so that finding the panel active after Open proves that Open showed it.
        popup->mainObj->SetActive(false);
        popup->close = close =
            GameObject::Create("Next", popup->mainObj->GetTransform())->AddComponent<eng::Button>();
        popup->closeDelay = delayed =
            GameObject::Create("NextDelay", popup->mainObj->GetTransform())->AddComponent<eng::Button>();
    }
    void Open() {
        popup->Open();
        popup->OnClose.Subscribe([this] { ++continued; });
    }

    eng::test::TestWorld world;
    RoomCompletePopup* popup = nullptr;
    eng::Button* close = nullptr;
    eng::Button* delayed = nullptr;
    int continued = 0;
};

TEST_F(RoomCompletePopupTest, DelayedButtonWaitsASecondTheOtherDoesNot) {
    Open();
    EXPECT_TRUE(popup->mainObj->ActiveSelf());
    world.StepSeconds(0.9f);
    delayed->Press();
    EXPECT_EQ(continued, 0);
    // Brings the total to 1.1 s, just past the one-second wait that 0.9 s fell short of.
    world.StepSeconds(0.2f);
    delayed->Press();
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(popup->mainObj->ActiveSelf()); // the controller closes it
    popup->Close();
    EXPECT_FALSE(popup->mainObj->ActiveSelf());
}

TEST_F(RoomCompletePopupTest, EarlyTapContinuesOnceAndStopsTheWait) {
    Open();
    close->Press();
    close->Press();
    // Steps well past the one-second delay, so a wait still running after the early tap would have
    // armed the delayed button by now.
    world.StepSeconds(1.5f);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(delayed->interactable);
    delayed->Press();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(popup->OnClose.HasSubscribers());
}

TEST_F(RoomCompletePopupTest, TapWithoutAContinuationOnlyDisarmsTheButtons) {
    popup->Open();
    close->Press();
    EXPECT_EQ(close->onClick.GetRuntimeListenerCount(), 0);
    EXPECT_EQ(delayed->onClick.GetRuntimeListenerCount(), 0);
}

} // namespace
