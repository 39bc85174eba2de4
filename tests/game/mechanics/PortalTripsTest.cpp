// The portal variants of the trigger kinds, played by the real hands: the
// hand flies into the near portal, comes out of the far one on a second rope,
// does the kind's work at the far target and comes back through the portals.

#include <gtest/gtest.h>

#include "MechanicsRig.h"
#include "game/level/LevelTestRig.h"
#include "game/mechanics/triggers/MechTriggerTelerort.h"
#include "game/mechanics/triggers/MovingArmPortal.h"
#include "game/mechanics/triggers/PickUpPortal.h"
#include "game/mechanics/triggers/VariableButtonPortal.h"
#include "game/player/PipeFormer.h"

namespace {

using namespace mechtest;
using game::MechTriggerTelerort;

// Near portal 3 m ahead on the blue side, facing into its wall; the far portal 6 m further, turned
// round, with the target 1 m beyond it. The far portal stands under the room's root, whose frame the
// hand's far home is counted in.
class PortalTrip : public ::testing::Test {
protected:
    template <class T>
    T* Add(const char* name) {
        T* t = r.Add<T>(name, MechColor::blue);
        eng::Transform* self = t->GetTransform();
        self->SetLocalPosition({-1.0f, 1.5f, 10.0f});
        GameObject* go = t->GetGameObject();
        auto* telerort = go->template AddComponent<MechTriggerTelerort>();
        telerort->p1 = Point("Near", {-1.0f, 1.5f, 3.0f}, 0.0f);
        telerort->p2 = Point("Far", {-1.0f, 1.5f, 9.0f}, 180.0f);
        telerort->handTargetFirst = Point("Mouth", {-1.0f, 1.5f, 3.05f}, 0.0f);
        telerort->handTargetSecond = GameObject::Create("Grip", self)->GetTransform();
        GameObject* rope = r.Object("SecondRope");
        rope->SetActive(false);
        telerort->newRope = rope->AddComponent<game::PipeFormer>();
        return t;
    }
    eng::Transform* Point(const char* name, Vector3 at, float yaw) {
        eng::Transform* t = r.Object(name)->GetTransform();
        t->SetLocalPosition(at);
        t->SetLocalEulerAngles({0, yaw, 0});
        return t;
    }
    template <class T>
    T* Live(const char* name) {
        T* t = r.Live<T>(name);
        telerort = t->GetGameObject()->template GetComponent<MechTriggerTelerort>();
        telerort->OnConnectToCurrTrigger.AddListener([this] { ++farArrivals; });
        t->OnHandStartMove.AddListener([this] { ++flightsStarted; });
        return t;
    }
    // Steps until the predicate holds (false when `seconds` ran out first).
    template <class P>
    bool Until(P done, float seconds = 2.0f) {
        for (float t = 0; t < seconds; t += r.rig.world.FrameDt()) {
            if (done()) return true;
            r.rig.world.StepFrames(1);
        }
        return done();
    }
    Hand* blue() const { return r.rig.blue; }
    bool HandHome() const {
        return eng::Vec3::Distance(blue()->GetTransform()->GetLocalPosition(), {-0.5f, 1.5f, 0.5f}) < 1e-3f &&
               !blue()->IsReturning();
    }
    GameObject* SecondRope() const { return telerort->newRope->GetGameObject(); }

    RoomRig r;
    MechTriggerTelerort* telerort = nullptr;
    int farArrivals = 0;
    int flightsStarted = 0;
};

TEST_F(PortalTrip, AnItemIsFetchedThroughThePortalsInFourSteps) {
    Add<game::PickUpPortal>("Item")->type = game::Pickup::PickupType::Cassette;
    r.Start();
    auto* item = Live<game::PickUpPortal>("Item");
    EXPECT_EQ(item->handTarget.Get(), telerort->handTargetFirst.Get());

    // 1. The press flies the hand to the mouth of the near portal.
    blue()->DownHand();
    // 2. There it comes out of the far portal on the second rope and flies on, without a press.
    ASSERT_TRUE(Until([&] { return blue()->IsTeleport(); }));
    EXPECT_LT(eng::Vec3::Distance(blue()->GetTransform()->GetPosition(), {-1.0f, 1.5f, 9.05f}), 0.25f);
    EXPECT_TRUE(SecondRope()->ActiveSelf());
    EXPECT_EQ(flightsStarted, 2);
    EXPECT_EQ(farArrivals, 0); // the portal is no arrival
    EXPECT_EQ(item->handTarget.Get(), telerort->handTargetSecond.Get());
    // 3. At the far target the item is taken and the hand heads home on the far side, deaf to the controls.
    ASSERT_TRUE(Until([&] { return blue()->CarriedItem() == item; }));
    EXPECT_EQ(farArrivals, 1);
    EXPECT_EQ(item->GetTransform()->GetParent(), blue()->GetTransform());
    EXPECT_TRUE(blue()->IsBlocked());
    // 4. Home on the far side it passes back and comes home holding the item, its controls working.
    ASSERT_TRUE(Until([&] { return !blue()->IsTeleport(); }));
    EXPECT_FALSE(SecondRope()->ActiveSelf());
    ASSERT_TRUE(Until([&] { return HandHome(); }));
    EXPECT_FALSE(blue()->IsBlocked());
    EXPECT_EQ(blue()->CarriedItem(), item);
    EXPECT_EQ(item->handTarget.Get(), telerort->handTargetFirst.Get());
    EXPECT_EQ(farArrivals, 1);
}

TEST_F(PortalTrip, AButtonCountsOnlyAtTheFarTargetAndEveryTripCrossesAgain) {
    auto* t = Add<game::VariableButtonPortal>("Button");
    t->eventPoint = game::EventPoint::OnConnect;
    t->useCounter = 2;
    r.Start();
    auto* button = Live<game::VariableButtonPortal>("Button");
    for (int trip = 1; trip <= 2; ++trip) {
        SCOPED_TRACE(trip);
        blue()->DownHand();
        ASSERT_TRUE(Until([&] { return blue()->IsTeleport(); }));
        EXPECT_EQ(button->useCounter, 2 - (trip - 1)); // nothing counted at the portal
        ASSERT_TRUE(Until([&] { return farArrivals == trip; }));
        EXPECT_EQ(button->useCounter, 2 - trip);
        r.Step(0.2f);
        blue()->UpHand(); // letting go at the far target sends the hand home there
        ASSERT_TRUE(Until([&] { return HandHome(); }));
        EXPECT_FALSE(blue()->IsTeleport());
        EXPECT_EQ(button->handTarget.Get(), telerort->handTargetFirst.Get());
    }
    EXPECT_TRUE(button->IsDeactivated());
    EXPECT_EQ(farArrivals, 2);
}

TEST_F(PortalTrip, ALeverMovesOnReleaseAtTheFarTargetAndTheHandCrossesBackOnceHome) {
    auto* t = Add<game::MovingArmPortal>("Lever");
    t->targetPosition = {-1.0f, 0.5f, 10.0f};
    t->processTime = 0.5f;
    r.Start();
    auto* lever = Live<game::MovingArmPortal>("Lever");
    blue()->DownHand();
    ASSERT_TRUE(Until([&] { return farArrivals == 1; }));
    r.Step(0.2f);
    EXPECT_FLOAT_EQ(lever->GetTransform()->GetLocalPosition().y, 1.5f); // arriving moves nothing
    blue()->UpHand();
    r.Step(0.3f);
    EXPECT_TRUE(blue()->isBusy); // carried by the lever
    EXPECT_LT(lever->GetTransform()->GetLocalPosition().y, 1.5f);
    EXPECT_TRUE(blue()->IsTeleport());
    ASSERT_TRUE(Until([&] { return lever->IsDeactivated(); }));
    EXPECT_FLOAT_EQ(lever->GetTransform()->GetLocalPosition().y, 0.5f);
    // The way home on the far side ends before the crossing back, which happens once.
    EXPECT_TRUE(blue()->IsTeleport());
    ASSERT_TRUE(Until([&] { return HandHome(); }));
    EXPECT_FALSE(blue()->IsTeleport());
    EXPECT_EQ(flightsStarted, 2);
}

TEST_F(PortalTrip, APressThatFindsNothingBeyondThePortalBringsTheHandBack) {
    Add<game::VariableButtonPortal>("Button")->useCounter = -1;
    r.Start();
    auto* button = Live<game::VariableButtonPortal>("Button");
    // The room shuts the button as the hand reaches the portal: the press beyond it finds nothing.
    leveltest::WireCall(button->OnHandConnect, button, "ForceBlock");
    blue()->DownHand();
    ASSERT_TRUE(Until([&] { return button->handTarget.Get() == telerort->handTargetSecond.Get(); }));
    EXPECT_FALSE(blue()->IsTeleport()); // back through the portals at once
    EXPECT_FALSE(SecondRope()->ActiveSelf());
    EXPECT_FALSE(blue()->IsBlocked());
    ASSERT_TRUE(Until([&] { return HandHome(); }));
    EXPECT_EQ(farArrivals, 0);
    EXPECT_EQ(button->useCounter, -1);
}

} // namespace
