// The trigger kinds played by the real hands: counting buttons, the three
// moving arms, a holder, a pushed body and an electric circuit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MechanicsRig.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/Pickup.h"
#include "game/mechanics/triggers/ElectroPoint.h"
#include "game/mechanics/triggers/MechHeader.h"
#include "game/mechanics/triggers/MovingArm.h"
#include "game/mechanics/triggers/MovingArmEndless.h"
#include "game/mechanics/triggers/MovingArmHandStay.h"
#include "game/mechanics/triggers/RigidbodyObstacle.h"
#include "game/mechanics/triggers/VariableButton.h"

namespace {

using namespace mechtest;
using game::EventPoint;

// Plays the mechanics through a simulated room: a hand reaches a trigger, holds it for some
// simulated time and lets go, and the checks read the trigger's state, its events and the hand. In
// the room tests, settings go on the object that Add returns before Start, and listeners and
// checks then use the object that Live finds by name. Time passes only through Step, so the checks
// placed between steps pin down when something happens, such as before, during or after a move.
// The last two tests need no hands and call an electric point directly in a bare world.
struct ButtonCase {
    const char* name;
    EventPoint point;
    int useCounter;
    bool withoutScriptEvent;
    int completesAtPress; // 0: never within three presses
};

// Each case gets a new room, so no count carries over from one case to the next. The button is
// pressed up to three times, and the number of the press that completed it is compared with the
// table.
TEST(VariableButton, CountsOneUsePerChosenEvent) {
    const ButtonCase cases[] = {
        {"connect, counter 2", EventPoint::OnConnect, 2, false, 2},
        {"return, counter 2", EventPoint::OnReturn, 2, false, 2},
        {"connect, counter 0 completes at once", EventPoint::OnConnect, 0, false, 1},
        // Held 0.5 s (30 frames) a press: 45 uses run out during the second press.
        {"stay, counter 45", EventPoint::OnStay, 45, false, 2},
        {"complete counts nothing", EventPoint::OnComplete, 1, false, 0},
        {"scene wiring only", EventPoint::OnConnect, 1, true, 0},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoomRig r;
        auto* t = r.Add<game::VariableButton>("Button", MechColor::blue);
        t->eventPoint = c.point;
        t->useCounter = c.useCounter;
        t->withoutScriptEvent = c.withoutScriptEvent;
        r.Start();
        auto* button = r.Live<game::VariableButton>("Button");
        int completedAt = 0;
        // The loop stops at the first completion, so completedAt keeps that press and 0 means that
        // none of them completed the button.
        for (int press = 1; press <= 3 && !completedAt; ++press) {
            if (!r.Reach(r.rig.blue, button)) break;
            r.Step(0.5f);
            r.rig.blue->UpHand();
            // Letting go always sends the hand home.
            EXPECT_EQ(button->ConnectedHand(), nullptr);
            // Completion is read after the release, so a use counted on return belongs to the
            // press that just ended. With counter 2 on return, the first release leaves one use
            // and the second completes the button.
            r.Step(0.5f);
            if (button->IsDeactivated()) completedAt = press;
        }
        EXPECT_EQ(completedAt, c.completesAtPress);
    }
}

// Here the move begins with the release, and the hand stays connected and busy until it ends. Only
// then is the hand let go and the arm completed and taken out of play.
TEST(MovingArm, MovesOnReleaseCarryingTheHandThenCompletes) {
    RoomRig r;
    auto* t = r.Add<game::MovingArm>("Arm", MechColor::blue);
    // Both makes the arm use the position and the rotation target in one move, which is why the
    // height and the angle are each checked at the end.
    t->type = game::MovingArm::MovingType::Both;
    t->targetPosition = {-1, 2.5f, 2};
    t->targetRotation = {0, 90, 0};
    t->processTime = 1.0f;
    r.Start();
    auto* arm = r.Live<game::MovingArm>("Arm");
    ASSERT_TRUE(r.Reach(r.rig.blue, arm));
    r.Step(0.5f);
    EXPECT_FLOAT_EQ(arm->GetTransform()->GetLocalPosition().y, 1.5f); // arriving moves nothing

    r.rig.blue->UpHand();
    // Half of the one-second move has passed, so the hand must still be held by the arm.
    r.Step(0.5f);
    EXPECT_TRUE(r.rig.blue->isBusy);
    EXPECT_EQ(arm->ConnectedHand(), r.rig.blue);
    // Together with the step before, this is 1.1 s after the release, just past processTime.
    r.Step(0.6f);
    EXPECT_FLOAT_EQ(arm->GetTransform()->GetLocalPosition().y, 2.5f);
    EXPECT_NEAR(arm->GetTransform()->GetLocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(r.rig.blue->isBusy);
    EXPECT_EQ(arm->ConnectedHand(), nullptr);
    EXPECT_TRUE(arm->IsDeactivated());
    EXPECT_FALSE(r.InPlay(arm));
}

// Each release sends the arm to its other end, and the arm can be used again afterwards. The trace
// also fixes the order of events: the related action comes before the matching go event.
TEST(MovingArmEndless, TogglesOnEveryReleaseAndStaysInPlay) {
    RoomRig r;
    auto* t = r.Add<game::MovingArmEndless>("Arm", MechColor::red);
    t->targetPosition = {1, 2.5f, 2};
    t->processTime = 0.5f;
    r.Start();
    auto* arm = r.Live<game::MovingArmEndless>("Arm");
    std::vector<std::string> trace;
    arm->relatedActionOnTarget.AddListener([&] { trace.push_back("related-out"); });
    arm->relatedActionOnStart.AddListener([&] { trace.push_back("related-back"); });
    arm->OnGoTargetPos.AddListener([&] { trace.push_back("out"); });
    arm->OnGoStartPos.AddListener([&] { trace.push_back("back"); });

    // Expected height after each release: out to the target at 2.5, back to the start at 1.5, then
    // out again.
    const float heights[] = {2.5f, 1.5f, 2.5f};
    for (float expected : heights) {
        ASSERT_TRUE(r.Reach(r.rig.red, arm));
        r.rig.red->UpHand();
        // The move takes 0.5 s, so 0.8 s leaves time for it to finish before the next reach.
        r.Step(0.8f);
        EXPECT_FLOAT_EQ(arm->GetTransform()->GetLocalPosition().y, expected);
        EXPECT_TRUE(r.InPlay(arm));
        EXPECT_FALSE(r.rig.red->isBusy);
    }
    EXPECT_EQ(trace,
              (std::vector<std::string>{"related-out", "out", "related-back", "back", "related-out", "out"}));

    // Moved by the scene without a hand: no related action.
    trace.clear();
    r.Step(0.5f);
    // Three releases left the arm at its target, so this call has a way back to make.
    arm->ReturnPlatform();
    r.Step(0.8f);
    EXPECT_EQ(trace, (std::vector<std::string>{"back"}));
    // Only the related actions are dropped. The next release adds "out" to the uncleared trace,
    // with no "related-out" before it, so the go events keep their listeners.
    arm->RemoveListenersRelatedAction();
    ASSERT_TRUE(r.Reach(r.rig.red, arm));
    r.rig.red->UpHand();
    r.Step(0.8f);
    EXPECT_EQ(trace, (std::vector<std::string>{"back", "out"}));
}

TEST(MovingArmHandStay, TurnsWhileHeldAndToTheNegatedAngleOnRelease) {
    RoomRig r;
    auto* t = r.Add<game::MovingArmHandStay>("Crank", MechColor::blue);
    t->type = game::MovingArmHandStay::MovingType::Rotation;
    t->targetRotation = {0, 90, 0};
    t->processTime = 0.5f;
    r.Start();
    auto* crank = r.Live<game::MovingArmHandStay>("Crank");
    ASSERT_TRUE(r.Reach(r.rig.blue, crank));
    r.Step(0.2f);
    EXPECT_TRUE(crank->forcedBlock);
    r.Step(0.5f);
    EXPECT_NEAR(crank->GetTransform()->GetLocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(crank->forcedBlock);

    r.rig.blue->UpHand();
    // The hand is free at once, before the return turn has run, whereas MovingArm keeps its hand
    // until the move is over.
    EXPECT_EQ(crank->ConnectedHand(), nullptr);
    r.Step(0.2f);
    EXPECT_TRUE(crank->forcedBlock);
    r.Step(0.5f);
    // The negated target is -90 degrees, which reads as 270 when angles run from 0 to 360.
    EXPECT_NEAR(crank->GetTransform()->GetLocalEulerAngles().y, 270.0f, 1e-3f);
    EXPECT_FALSE(crank->forcedBlock);
    EXPECT_FALSE(crank->IsDeactivated()); // never completes by itself
}

// A very short touch cancels the move: the slide goes neither on to its target nor off on a return
// move.
TEST(MovingArmHandStay, ReleaseWithinFiftyMillisecondsStopsWhereItIs) {
    RoomRig r;
    auto* t = r.Add<game::MovingArmHandStay>("Slide", MechColor::blue);
    t->targetPosition = {-1, 2.5f, 2};
    t->processTime = 1.0f;
    r.Start();
    auto* slide = r.Live<game::MovingArmHandStay>("Slide");
    ASSERT_TRUE(r.Reach(r.rig.blue, slide));
    r.rig.blue->UpHand(); // the same frame as the arrival
    const float y = slide->GetTransform()->GetLocalPosition().y;
    EXPECT_FALSE(slide->forcedBlock);
    // This is longer than the whole one-second move, so a move still running would show as a
    // changed height.
    r.Step(1.5f);
    EXPECT_FLOAT_EQ(slide->GetTransform()->GetLocalPosition().y, y);
    EXPECT_FALSE(slide->forcedBlock);
}

// Takes an item with the hand, carries it to the holder and follows the use count from 3 to 0. The
// carried item is the first use, and two direct PutIn calls are the second and third.
TEST(MechHeader, SeatsTheCarriedItemAndCountsUses) {
    RoomRig r;
    auto* item = r.Add<game::Pickup>("Item", MechColor::blue, 0);
    item->type = game::Pickup::PickupType::Cassette;
    auto* holder = r.Add<game::MechHeader>("Holder", MechColor::blue, 5);
    holder->GetTransform()->SetLocalPosition({0, 1.2f, 2.5f});
    holder->initializeOnStart = false;
    holder->useCounter = 3;
    // The two objects are linked both ways: the holder knows which item it takes, and the item
    // knows which trigger it is meant for.
    holder->putedObject = item->GetGameObject();
    item->targetTrigger = holder;
    r.Start();
    // Emptying the record after Start makes the later count cover only the sounds of taking and
    // seating the item.
    r.rig.world.Audio().Clear();
    auto* live = r.Live<game::MechHeader>("Holder");
    auto* liveItem = r.Live<game::Pickup>("Item");
    std::vector<std::string> trace;
    // The listener reads the state at the moment of the event, so the trace shows whether
    // completion came before or after OnPutIn.
    live->OnPutIn.AddListener([&] { trace.push_back(live->IsDeactivated() ? "put-in:done" : "put-in"); });

    ASSERT_TRUE(r.Reach(r.rig.blue, liveItem)); // taken: it rides home on the hand
    r.Step(0.5f);
    EXPECT_EQ(r.rig.blue->CarriedItem(), liveItem);
    r.rig.blue->UpHand();
    r.rig.blue->DownHand(); // carried on to the holder, which sends the hand home at once
    r.Step(0.6f);
    // The item now hangs under the holder at local zero, so it sits exactly at the holder's origin
    // and would follow it.
    EXPECT_EQ(liveItem->GetTransform()->GetParent(), live->GetTransform());
    EXPECT_EQ(liveItem->GetTransform()->GetLocalPosition(), eng::Vector3(0, 0, 0));
    EXPECT_EQ(r.rig.blue->CarriedItem(), nullptr);
    EXPECT_EQ(live->ConnectedHand(), nullptr);
    EXPECT_EQ(live->useCounter, 2);
    const auto sounds = r.rig.world.Audio().Calls("PlaySoundAt");
    ASSERT_EQ(sounds.size(), size_t(2)); // taking the item, then putting it in
    EXPECT_EQ(sounds[1].group + "/" + sounds[1].variation + "@" + sounds[1].transform, "Effect/put@Holder");

    live->PutIn();
    live->PutIn(); // the third use completes the holder before OnPutIn
    EXPECT_EQ(trace, (std::vector<std::string>{"put-in", "put-in", "put-in:done"}));
}

// Normally a reached item leaves with the hand, as in the holder test. With debugMode on, the take
// sound still plays once, but the item keeps its parent and the hand stays connected to it.
TEST(Pickup, DebugModeKeepsTheItemInPlaceAndTheHandOnIt) {
    RoomRig r;
    auto* t = r.Add<game::Pickup>("Item", MechColor::blue);
    t->debugMode = true;
    r.Start();
    auto* item = r.Live<game::Pickup>("Item");
    // Kept from before the reach, to show later that the item was not hung under anything else.
    eng::Transform* parent = item->GetTransform()->GetParent();
    r.rig.world.Audio().Clear();
    ASSERT_TRUE(r.Reach(r.rig.blue, item));
    r.Step(0.5f);
    EXPECT_EQ(r.rig.blue->CarriedItem(), nullptr);
    EXPECT_EQ(item->GetTransform()->GetParent(), parent);
    EXPECT_TRUE(r.InPlay(item));
    EXPECT_EQ(item->ConnectedHand(), r.rig.blue);
    const auto sounds = r.rig.world.Audio().Calls("PlaySoundAt");
    ASSERT_EQ(sounds.size(), size_t(1));
    EXPECT_EQ(sounds[0].group + "/" + sounds[0].variation, "Interectiv/take");
}

// The push waits for the release, and that same release frees the hand, completes the crate and
// takes it out of play.
TEST(RigidbodyObstacle, PushesOnReleaseNotOnArrivalAndLeavesPlay) {
    RoomRig r;
    auto* t = r.Add<game::RigidbodyObstacle>("Crate", MechColor::red);
    t->GetGameObject()->AddComponent<eng::BoxCollider>();
    auto* body = t->GetGameObject()->AddComponent<eng::Rigidbody>();
    // Without gravity the crate does not fall away while the hand is on its way to it.
    body->useGravity = false;
    t->forceDirection = {0, 0, 5};
    t->rotationDirection = {1, 0, 0};
    r.Start();
    auto* crate = r.Live<game::RigidbodyObstacle>("Crate");
    auto* rb = crate->GetComponent<eng::Rigidbody>();
    ASSERT_TRUE(r.Reach(r.rig.red, crate));
    r.Step(0.2f);
    // After 0.2 s of holding there is still no speed along z, the direction of the force.
    EXPECT_FLOAT_EQ(rb->GetVelocity().z, 0.0f);
    EXPECT_TRUE(r.InPlay(crate));

    r.rig.red->UpHand();
    r.Step(0.1f);
    // A loose lower bound is enough to show that the push acted, without tying the test to an
    // exact speed.
    EXPECT_GT(rb->GetVelocity().z, 1.0f);
    EXPECT_EQ(crate->ConnectedHand(), nullptr);
    EXPECT_TRUE(crate->IsDeactivated());
    EXPECT_FALSE(r.InPlay(crate));
}

// The blue hand takes current from the source and the red hand brings it to the contact. The order
// matters: blue must be live before red connects, and the contact lights only after a delay.
TEST(ElectroPoint, CurrentRunsFromTheSourceThroughBothHandsIntoTheContact) {
    RoomRig r;
    auto* s = r.Add<game::ElectroPoint>("Source", MechColor::blue, 0);
    s->isElectrified = true;
    auto* c = r.Add<game::ElectroPoint>("Contact", MechColor::red, 1);
    c->electroFX = r.Object("Spark", c->GetGameObject());
    c->electroFX->SetActive(false);
    // These stand in for links made in a scene, with the target method given by name. Connecting
    // puts current out of the source, staying draws it into the contact, and letting go breaks the
    // contact with false.
    WireCall(s->OnHandConnect, s, "OutElectricity", true);
    WireCall(c->OnHandStay, c, "InElectricity");
    WireCall(c->OnHandReturn, c, "BreakConnection", false);
    r.Start();
    auto* source = r.Live<game::ElectroPoint>("Source");
    auto* contact = r.Live<game::ElectroPoint>("Contact");
    int lit = 0, dark = 0;
    contact->OnElectricified.AddListener([&] { ++lit; });
    contact->OnDiselectricified.AddListener([&] { ++dark; });

    ASSERT_TRUE(r.Reach(r.rig.blue, source));
    r.Step(0.7f);
    EXPECT_TRUE(r.rig.blue->isElectrified);
    ASSERT_TRUE(r.Reach(r.rig.red, contact));
    r.Step(0.2f);
    EXPECT_EQ(lit, 0); // the current is still on its way along the red rope
    r.Step(1.0f);
    EXPECT_EQ(lit, 1); // once, though the hand stays
    EXPECT_TRUE(contact->isElectrified);
    EXPECT_TRUE(contact->electroFX->ActiveSelf());

    // No step follows the release, so the contact, its spark and the red hand must all lose the
    // current within this call.
    r.rig.red->UpHand();
    EXPECT_FALSE(contact->isElectrified);
    EXPECT_FALSE(contact->electroFX->ActiveSelf());
    EXPECT_FALSE(r.rig.red->isElectrified);
    EXPECT_EQ(dark, 1);
    EXPECT_EQ(contact->ConnectedHand(), nullptr);
}

// One row for a direct call of BreakConnection: the setup comes first, then the expected result.
// With a paired point the result is the opposite of the pair's state, and activate decides only
// when there is no pair.
struct BreakCase {
    const char* name;
    bool activate;
    int pair;           // -1: no paired point; else the pair's isElectrified (0 or 1)
    bool deactivated;   // the point was completed before the break
    bool withDependent; // a point that takes the current on
    bool electrified;   // the point after the break
    const char* event;  // "lit", "dark" or "" for none
    bool dependentLit;
};

// Both paired rows pass an activate value that contradicts the expected state, which proves that
// the pair wins. For example, activate true with a live pair must end dead.
TEST(ElectroPoint, BreakConnectionFollowsItsPairAndPassesCurrentOn) {
    const BreakCase cases[] = {
        {"alone, breaking live", true, -1, false, false, true, "lit", false},
        {"alone, breaking dead", false, -1, false, false, false, "dark", false},
        {"pair live: this one goes dead", true, 1, false, false, false, "dark", false},
        {"pair dead: this one goes live", false, 0, false, false, true, "lit", false},
        {"live with a dependent point", true, -1, false, true, true, "lit", true},
        {"completed: state set, nothing raised or passed on", true, -1, true, true, true, "", false},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TestWorld world;
        // Builds a point with its own effect, switched off, so an effect found active later was
        // lit by the call under test.
        auto point = [](const char* name) {
            GameObject* go = GameObject::Create(name);
            auto* p = go->AddComponent<game::ElectroPoint>();
            p->electroFX = GameObject::Create("Fx", go->GetTransform());
            p->electroFX->SetActive(false);
            return p;
        };
        game::ElectroPoint* p = point("Point");
        game::ElectroPoint* pair = c.pair >= 0 ? point("Pair") : nullptr;
        game::ElectroPoint* dependent = c.withDependent ? point("Dependent") : nullptr;
        if (pair) pair->isElectrified = c.pair == 1;
        p->dependtBreakPoint = pair;
        p->dependActivate = dependent;
        // Set beforehand so that the check below shows the break clearing it, in the completed
        // case too.
        p->isStayElectricified = true;
        world.StepFrames(1);
        // Completion comes before the listeners are added, so event records only what the break
        // itself raises.
        if (c.deactivated) p->TriggerComplete(false);
        std::string event;
        // Appending rather than assigning makes a second raise visible: it would read "litlit" and
        // fail the comparison.
        p->OnElectricified.AddListener([&] { event += "lit"; });
        p->OnDiselectricified.AddListener([&] { event += "dark"; });

        p->BreakConnection(c.activate);
        EXPECT_EQ(p->isElectrified, c.electrified);
        EXPECT_EQ(p->electroFX->ActiveSelf(), c.electrified);
        EXPECT_FALSE(p->isStayElectricified);
        EXPECT_EQ(event, c.event);
        if (dependent) {
            EXPECT_EQ(dependent->isElectrified, c.dependentLit);
            EXPECT_EQ(dependent->electroFX->ActiveSelf(), c.dependentLit);
        }
    }
}

// Completion must clear both the state and the effect. The point is made live by setting the
// field, and the effect is not switched off here by hand, so the last check depends on completion
// doing it.
TEST(ElectroPoint, CompletingThePointTakesItsCurrent) {
    eng::test::TestWorld world;
    GameObject* go = GameObject::Create("Point");
    auto* p = go->AddComponent<game::ElectroPoint>();
    p->isElectrified = true;
    p->electroFX = GameObject::Create("Fx", go->GetTransform());
    world.StepFrames(1); // play starts: the completion step is hooked
    p->TriggerComplete(true);
    EXPECT_FALSE(p->isElectrified);
    EXPECT_FALSE(p->electroFX->ActiveSelf());
}

} // namespace
