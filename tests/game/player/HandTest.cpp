/*
 * Flies a player's hand through a built level and checks the events its target fires, where the
 * hand ends up and what it carries. HandTrip prepares a room template, and its Start builds the
 * scene and hooks the target's events to a shared trace. Play then turns a string of letters into
 * presses, releases and simulated time, so a test reads as a timeline whose result is compared
 * with the trace. Carrying adds an item that the first press fetches. Changes to the template have
 * to come before Start, while targets are looked up after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/level/LevelTestRig.h"
#include "game/level/Pickup.h"

using namespace leveltest;
using Strings = std::vector<std::string>;

namespace {

// A room with a blue target "B" ahead of the player; the trip's events are traced.
class HandTrip : public testing::Test {
protected:
    void SetUp() override {
        // The last argument is the priority, and lower numbers go first: a press picks B (0)
        // before B2 (9), and the item of the carrying tests (-1) before both.
        room = rig.Template("Room", StageType::Common, 10.0f);
        LevelRig::Trigger(room, "B", MechColor::blue, 0);
        LevelRig::Trigger(room, "B2", MechColor::blue, 9);
        rig.container.StageConfig.CommonStageInfos.emplace_back(rig.Info("Room", room));
        rig.Presets({{{"Room"}, ""}});
    }
    void Start() {
        rig.Start();
        // The target is looked up by name in the built scene, so this works only after the rig has
        // started.
        target = rig.Target("B");
        TraceTrip(target, "");
    }
    // Persistent calls stay wired after a trip, while run-time listeners on the home event are
    // dropped once it fires, so a trace added with AddListener would miss the second trip's
    // "home". The label is captured by value because prefix is gone by the time an event fires.
    // The prefix tells two traced targets apart, as in "item.home".
    void TraceTrip(MechTrigger* t, const std::string& prefix) {
        auto add = [&](eng::EventList<>& list, const char* event) {
            list.AddPersistentCall(nullptr, event,
                                   [this, label = prefix + event] { trace.push_back(label); });
        };
        add(t->OnHandStartMove, "start");
        add(t->OnHandConnect, "connect");
        add(t->OnHandReturn, "return");
        add(t->OnHandStopMove, "stop");
        add(t->OnHandAlredyReturn, "home");
        add(t->OnUse, "use");
    }
    // Runs a script: P press, U release, T the target returns the hand, X a press without a target,
    // f one frame, s half a second.
    void Play(const std::string& script) {
        // Letters act at once and take no simulated time; only f and s advance the world. "Ps"
        // therefore presses and then gives the hand half a second to arrive, while "PfU" releases
        // it one frame into the flight.
        for (char c : script)
            switch (c) {
            case 'P':
                rig.blue->DownHand();
                break;
            case 'U':
                rig.blue->UpHand();
                break;
            case 'T':
                target->ReturnHand();
                break;
            case 'X': // a press that finds no target
                // The block is not lifted afterwards, so later presses in the same script find B
                // blocked too.
                target->ForceBlock();
                rig.blue->DownHand();
                break;
            case 'f':
                rig.world.StepFrames(1);
                break;
            case 's':
                rig.world.StepSeconds(0.5f);
                break;
            default:
                break;
            }
    }
    // Home needs all three: the hand hangs under Body again, it has stopped returning, and it sits
    // within 1e-4 of its rest position. The position is local, so it means nothing without the
    // parent check.
    bool HandAtHome() const {
        return rig.blue->GetTransform()->GetParent()->GetGameObject()->GetName() == "Body" &&
               !rig.blue->IsReturning() &&
               eng::Vec3::Distance(rig.blue->GetTransform()->GetLocalPosition(), {-0.5f, 1.5f, 0.5f}) < 1e-4f;
    }

    LevelRig rig;
    GameObject* room = nullptr;
    MechTrigger* target = nullptr;
    Strings trace;
};

// One script with its expected trace. attachedAfter is read from the target and homeAfter from the
// hand, because the two sides keep separate state and can disagree, as the stage-complete test
// shows.
struct TripCase {
    const char* name;
    const char* script;
    Strings events;
    bool attachedAfter;
    bool homeAfter;
};

// GoogleTest finds this by name and prints the case's name on a failure; without it the parameter
// would be dumped as raw bytes.
void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }

class TripOrders : public HandTrip, public testing::WithParamInterface<TripCase> {};

TEST_P(TripOrders, EventsFireInTripOrder) {
    Start();
    const TripCase& c = GetParam();
    Play(c.script);
    EXPECT_EQ(trace, c.events);
    EXPECT_EQ(target->ConnectedHand() == rig.blue, c.attachedAfter);
    EXPECT_EQ(HandAtHome(), c.homeAfter);
}

// Events that are absent matter as much as those listed. "PfUs" turns back before arrival, so it
// has "stop" and "home" but no "connect". In "PsTfPs" the second press catches the hand one frame
// into its return, so a new "start" follows and "home" is skipped. In "PsTfXs" that press finds
// nothing: the hand still arrives, but without a "home" event.
INSTANTIATE_TEST_SUITE_P(
    Cases, TripOrders,
    testing::Values(
        TripCase{"PressFliesAndAttaches", "Ps", {"start", "connect"}, true, false},
        TripCase{
            "ReleaseWhileAttachedOnlyTellsTheTarget", "PsUs", {"start", "connect", "return"}, true, false},
        TripCase{"ReleaseWhileFlyingTurnsBack", "PfUs", {"start", "stop", "home"}, false, true},
        TripCase{"TargetReturnBringsTheHandHome", "PsTs", {"start", "connect", "home"}, false, true},
        TripCase{"PressWhileFlyingOrAttachedIsRefused", "PfPsPs", {"start", "connect"}, true, false},
        TripCase{"PressOnTheWayHomeRetargetsWithoutHome",
                 "PsTfPs",
                 {"start", "connect", "start", "connect"},
                 true,
                 false},
        TripCase{"NoTargetOnTheWayHomeLetsTheHandArrive", "PsTfXs", {"start", "connect"}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandTrip, NoTargetAtHomeShakesTheHand) {
    Start();
    // B2 is still free, yet the press has to find nothing: a blocked B is not passed over in
    // favour of a later target.
    target->ForceBlock();
    rig.blue->DownHand();
    EXPECT_TRUE(eng::Tweens::IsTweening(rig.blue->GetTransform()));
    EXPECT_EQ(rig.blue->CurrTrigger(), nullptr);
    rig.world.StepSeconds(0.5f);
    // The shake is a tween on the hand itself and is no trip, so the target hears nothing and the
    // hand settles back at its rest position.
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(HandAtHome());
}

TEST_F(HandTrip, HandWithoutItsRopeIsReportedOnceAndIgnoresTheControls) {
    // BuildScene is used in place of Start so that the rope can be removed before the first frames
    // run. The fixture's Start is skipped, which is why the target and its trace are set up by
    // hand below.
    rig.BuildScene();
    rig.blue->rope = nullptr;
    rig.world.StepFrames(2);
    rig.world.log.Clear(); // the one-room container's own complaints
    target = rig.Target("B");
    TraceTrip(target, "");
    Play("PsUsPs");
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(HandAtHome());
    EXPECT_TRUE(rig.world.log.Has(
        eng::LogLevel::Error, "Player/Body/BlueHand/Hand.rope: set it to the hand's rope (its PipeFormer)"));
    // The log was cleared before the script, so this error comes from the controls. Two presses
    // and a release together add just one.
    EXPECT_EQ(rig.world.log.Count(eng::LogLevel::Error), 1);
}

TEST_F(HandTrip, FlightIgnoresTheTimeScaleButTheWayHomeDoesNot) {
    Start();
    eng::Time::SetTimeScale(0.0f);
    // With the time scale at 0 the hand still reaches the target within the half second.
    Play("Ps");
    EXPECT_EQ(target->ConnectedHand(), rig.blue);
    Play("Ts");
    EXPECT_FALSE(HandAtHome());
    eng::Time::SetTimeScale(1.0f);
    // No new T is needed: the return begun under the zero scale is still pending and finishes once
    // time runs again.
    Play("s");
    EXPECT_TRUE(HandAtHome());
    EXPECT_EQ(trace, (Strings{"start", "connect", "home"}));
}

TEST_F(HandTrip, ReturnBlockHoldsTheHandUntilLiftedWhichActsAsARelease) {
    Start();
    Play("Ps");
    target->SetIsBlockedReturnHand(true);
    // Under the block neither the release nor the target's own return gets through, so the trace
    // gains no event and the hand stays connected.
    Play("UsTs");
    EXPECT_EQ(trace, (Strings{"start", "connect"}));
    EXPECT_EQ(target->ConnectedHand(), rig.blue);

    // Lifting the block is enough by itself: "return" and then "home" follow without further
    // input.
    target->SetIsBlockedReturnHand(false);
    Play("s");
    EXPECT_EQ(trace, (Strings{"start", "connect", "return", "home"}));
    EXPECT_TRUE(HandAtHome());
    EXPECT_FALSE(rig.blue->IsBlocked());
}

TEST_F(HandTrip, RunTimeHomeListenersAreOneShotWiredOnesStay) {
    Start();
    int runTime = 0;
    target->OnHandAlredyReturn.AddListener([&] { ++runTime; });
    Play("PsTs");
    Play("PsTs");
    // Two full trips, one call: the listener is gone after the first "home", while the trace shows
    // that the wired one heard both.
    EXPECT_EQ(runTime, 1);
    EXPECT_EQ(trace, (Strings{"start", "connect", "home", "start", "connect", "home"}));
}

TEST_F(HandTrip, StageCompleteActionSendsTheHandsHomeAndResetsTheTimeScale) {
    Start();
    Play("Ps");
    eng::Time::SetTimeScale(0.5f);
    rig.Room()->StageComplete(0.0f);
    // Checked before time advances, so the scale has to be back at 1 as part of the action and not
    // when the hands arrive.
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_TRUE(rig.popup->mainObj->ActiveSelf());
    Play("s");
    EXPECT_TRUE(HandAtHome());
    EXPECT_EQ(target->ConnectedHand(), rig.blue); // sent home past the target: it still counts the hand
}

TEST_F(HandTrip, BlockHandsActionReleasesAndBlocksBothHands) {
    Start();
    Play("Ps");
    rig.Room()->BlockHands();
    Play("PsUs");
    // "return" comes from the action releasing the attached hand. The press and release played
    // afterwards add nothing because the hand is blocked by then.
    EXPECT_EQ(trace, (Strings{"start", "connect", "return"}));
    EXPECT_TRUE(rig.blue->IsBlocked());
    EXPECT_TRUE(rig.red->IsBlocked());
}

TEST_F(HandTrip, CurrentRunsUpTheRopeToTheHandAndTheWayHomeCutsIt) {
    Start();
    auto* ropeRenderer = rig.blue->rope->GetGameObject()->AddComponent<eng::MeshRenderer>();
    rig.blue->ropeRenderer = ropeRenderer;
    GameObject* fx = GameObject::Create("Sparks", rig.blue->GetTransform());
    fx->SetActive(false);
    rig.blue->electroFX = fx;
    Play("Ps");
    eng::Material* rope = ropeRenderer->GetMaterial();

    rig.blue->Electricity(false, 1.0f); // from the body: the boundary runs from -1.1 up to 1.1
    EXPECT_TRUE(fx->ActiveSelf());
    EXPECT_EQ(rope->GetColor("_BottomColor"), rig.blue->electroColor);
    rig.world.StepSeconds(0.5f);
    // Halfway through the one second the boundary is at -1.1 + 2.2 * 0.5 = 0. The hand does not
    // count as electrified until the current arrives, although the sparks are already on.
    EXPECT_NEAR(rope->GetFloat("_Y"), 0.0f, 0.1f);
    EXPECT_FALSE(rig.blue->isElectrified);
    // This makes 1.1 s in total, past the end of the run, so the boundary has to stop at 1.1 and
    // not overshoot.
    rig.world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(rope->GetFloat("_Y"), 1.1f);
    EXPECT_TRUE(rig.blue->isElectrified);
    rig.blue->Electricity(true, 1.0f); // already carrying current: ignored
    EXPECT_FLOAT_EQ(rope->GetFloat("_Y"), 1.1f);

    // No time passes after T, so the current is cut as the hand leaves the target, not when it
    // gets home.
    Play("T");
    EXPECT_FALSE(rig.blue->isElectrified);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(rope->GetColor("_TopColor"), rig.blue->normalColor);
    EXPECT_EQ(rope->GetColor("_BottomColor"), rig.blue->normalColor);
}

TEST_F(HandTrip, BeyondAPortalTheHomeIsTheFarSideUntilThePressThatFindsNothing) {
    Start();
    GameObject* far = GameObject::Create("FarSide");
    far->GetTransform()->SetPosition({0.0f, 0.0f, 5.0f});
    GameObject* teleport = GameObject::Create("Exit", far->GetTransform());
    GameObject* ropeObj = GameObject::Create("SecondRope");
    ropeObj->SetActive(false);
    auto* secondRope = ropeObj->AddComponent<PipeFormer>();
    Play("Ps");

    // The point is in world space. FarSide, the exit's parent, stands at z = 5, so the home
    // expected below is local (1, 2, 7 - 5) = (1, 2, 2).
    rig.blue->HandTeleport(teleport->GetTransform(), {1.0f, 2.0f, 7.0f}, secondRope);
    EXPECT_TRUE(ropeObj->ActiveSelf());
    EXPECT_EQ(secondRope->scaleDivide, 2.0f);
    Play("Tss");
    EXPECT_EQ(rig.blue->GetTransform()->GetParent(), far->GetTransform());
    EXPECT_LT(eng::Vec3::Distance(rig.blue->GetTransform()->GetLocalPosition(), {1.0f, 2.0f, 2.0f}), 1e-4f);
    EXPECT_TRUE(rig.blue->IsBlocked()); // until the portal lets go of it

    rig.blue->BlockHand(false);
    // The press finds no target, which ends the teleport: the second rope is hidden and the hand
    // goes back to the body.
    Play("Xss");
    EXPECT_FALSE(rig.blue->IsTeleport());
    EXPECT_FALSE(ropeObj->ActiveSelf());
    EXPECT_TRUE(HandAtHome());
}

// ---- carrying ----

class Carrying : public HandTrip {
protected:
    // Puts the item into the room template, so it has to run before Start. The pointer returned
    // belongs to the template; the item in play is looked up again once the scene is built.
    Pickup* AddItem(Pickup::PickupType type) {
        GameObject* go = GameObject::Create("Item", room->GetTransform());
        go->GetTransform()->SetLocalPosition({-1.0f, 1.0f, 3.0f});
        auto* item = go->AddComponent<Pickup>();
        item->type = type;
        item->priority = -1;
        return item;
    }
    Pickup* StartCarrying(Pickup::PickupType type, bool fist = false) {
        AddItem(type)->useFistAnimation = fist;
        Start();
        auto* item = dynamic_cast<Pickup*>(rig.Target("Item"));
        TraceTrip(item, "item.");
        Play("Pss"); // fly to the item, take it, come home
        return item;
    }
};

TEST_F(Carrying, TakenItemRidesHomeOnTheHand) {
    Pickup* item = StartCarrying(Pickup::PickupType::Remote);
    EXPECT_EQ(rig.blue->CarriedItem(), item);
    EXPECT_EQ(item->GetTransform()->GetParent(), rig.blue->GetTransform());
    EXPECT_TRUE(item->IsDeactivated());
    EXPECT_TRUE(HandAtHome());
    EXPECT_EQ(trace, (Strings{"item.start", "item.connect", "item.home"}));
}

TEST_F(Carrying, RemoteIsUsedInPlaceAndCanBeBlocked) {
    Pickup* item = StartCarrying(Pickup::PickupType::Remote);
    // Drops the events of fetching the item so that the trace holds only its use.
    trace.clear();
    Play("PsUs");
    item->SetUseBlock(true);
    Play("PsUs");
    // The first press and release give "use" and "return". With use blocked the press adds
    // nothing, but the release still gives the second "return".
    EXPECT_EQ(trace, (Strings{"item.use", "item.return", "item.return"}));
    EXPECT_TRUE(HandAtHome());
    EXPECT_EQ(rig.blue->CarriedItem(), item);
}

TEST_F(Carrying, CassetteGoesToItsDestinationNotToTheNextTarget) {
    Pickup* item = StartCarrying(Pickup::PickupType::Cassette);
    MechTrigger* holder = rig.Target("B2");
    item->SetTrigger(holder);
    trace.clear();
    Play("Ps");
    EXPECT_EQ(holder->ConnectedHand(), rig.blue);
    EXPECT_EQ(rig.blue->CurrTrigger(), holder);
    // B is traced without a prefix, so a hand flying there by priority would have left a "start"
    // here. The holder is not traced.
    EXPECT_EQ(trace, (Strings{"item.use"}));
}

TEST_F(Carrying, DroppingWithoutABodyOnlyEmptiesTheHand) {
    Pickup* item = StartCarrying(Pickup::PickupType::Remote);
    rig.blue->DropItem(nullptr);
    EXPECT_EQ(rig.blue->CarriedItem(), nullptr);
    // Without a body there is nothing to throw: the hand forgets the item, but the item's
    // transform stays its child.
    EXPECT_EQ(item->GetTransform()->GetParent(), rig.blue->GetTransform());
    rig.blue->DownHand(); // no item any more: the press goes to the room's next target
    EXPECT_EQ(rig.blue->CurrTrigger(), target);
}

TEST_F(Carrying, DroppedBodyIsThrownForwardAndUpIntoTheRoom) {
    Pickup* item = StartCarrying(Pickup::PickupType::Remote);
    auto* rb = item->GetGameObject()->AddComponent<eng::Rigidbody>();
    item->GetGameObject()->AddComponent<eng::BoxCollider>();
    // The body starts out held still, so the movement checked below can only come from the drop.
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    rig.blue->DropItem(rb);
    rig.world.StepFrames(2);
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_EQ(item->GetTransform()->GetParent(), rig.Room()->GetTransform());
    const eng::Vector3 v = rb->GetVelocity();
    EXPECT_GT(v.y, 1.0f);
    EXPECT_GT(v.z, 1.0f);
    EXPECT_EQ(rig.blue->CarriedItem(), nullptr);
}

TEST_F(Carrying, FistStaysClosedWhileHoldingAndOpensOnceTheItemFellOff) {
    eng::AnimatorController controller("Hand");
    eng::AnimatorParameter fist;
    fist.name = "Fist";
    fist.type = eng::AnimatorParameterType::Bool;
    controller.parameters.push_back(fist);
    controller.states.emplace_back().name = "Idle";
    // The controller has to be on the rig before StartCarrying builds the scene. One Bool
    // parameter and one state are all the test needs.
    rig.handAnimator = &controller;
    Pickup* item = StartCarrying(Pickup::PickupType::Cassette, true);
    auto* anim = rig.blue->GetGameObject()->GetComponent<eng::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->GetBool("Fist"));

    // Carried to a holder and sent back by it: the fist stays closed round the item.
    MechTrigger* holder = rig.Target("B2");
    holder->useFistAnimation = true;
    item->SetTrigger(holder);
    Play("P");
    // T acts on whatever target points to, so the holder has to take B's place before it can send
    // the hand back.
    target = holder;
    Play("sTs");
    EXPECT_TRUE(anim->GetBool("Fist"));

    // Once the item fell off, a return opens the fist as with an empty hand.
    rig.blue->FallItem(nullptr);
    target = rig.Target("B");
    // B asks for a fist as well, so the check after the return shows the hand opening and not one
    // that never closed.
    target->useFistAnimation = true;
    Play("Ps");
    EXPECT_TRUE(anim->GetBool("Fist"));
    Play("Ts");
    EXPECT_FALSE(anim->GetBool("Fist"));
}

} // namespace
