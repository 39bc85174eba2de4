// Platforms, doors, the turntable box and the conveyor belt: how long their
// moves take, the order of their events and where they stop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenAnimation.h"
#include "game/level/MechTrigger.h"
#include "game/mechanics/movers/ComplexBoxAction.h"
#include "game/mechanics/movers/ControlDoors.h"
#include "game/mechanics/movers/Conveyor.h"
#include "game/mechanics/movers/Door.h"
#include "game/mechanics/movers/MovingPlatform.h"
#include "game/mechanics/movers/MovingPlatformAtPositions.h"
#include "game/mechanics/movers/RotateRoundabout.h"
#include "game/mechanics/movers/Stopper.h"
#include "game/mechanics/props/Cogwheel.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using game::MovingPlatform;

// Appends the name of each listed event to `log` when it is raised.
struct EventLog {
    // Shared by all listeners of one log. Tests clear it between phases, so each expectation
    // covers only what was raised since the last clear.
    std::vector<std::string> names;
    // The listener keeps a pointer to this log, so the log must stay at its address while the
    // listed events can still be raised. The name is moved in and kept by the listener, so a
    // temporary such as "lid" + std::to_string(i) may be passed.
    void Listen(eng::EventList<>& list, std::string name) {
        list.AddListener([this, name] { names.push_back(name); });
    }
    // Puts one space between names and none at the ends, so an empty log gives an empty string.
    // Comparing the result checks the order, the number and the absence of events in one go.
    std::string Joined() const {
        std::string s;
        for (const auto& n : names)
            s += (s.empty() ? "" : " ") + n;
        return s;
    }
};

// Creates the object without a parent. The name given here is also what the designer-data errors
// begin with, as in "Lift/MovingPlatformAtPositions.targetPositions".
template <class T>
T* Make(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
}

// Builds a platform standing on `start` with all seven of its events logged. `speed` is seconds
// per unit of distance, not units per second: 3 units at 2.0 take 6 s, so a larger number makes a
// slower platform.
MovingPlatform* Platform(EventLog& log, eng::Vector3 start, eng::Vector3 target, float speed) {
    auto* p = Make<MovingPlatform>("Platform");
    p->type = game::ActionType::completeEvent;
    p->startPos = start;
    p->targetPos = target;
    p->progressSpeed = speed;
    // A move is timed from where the object stands, so it has to stand on `start` for the first
    // leg to have its full length.
    p->GetTransform()->SetLocalPosition(start);
    log.Listen(p->OnStartPos, "start");
    log.Listen(p->OnMoveing, "moving");
    log.Listen(p->OnMoveToRarget, "toTarget");
    log.Listen(p->OnMoveToStart, "toStart");
    log.Listen(p->OnStopMoveing, "stop");
    log.Listen(p->OnTargetPos, "target");
    log.Listen(p->OnComplete, "complete");
    return p;
}

// The leg is 3 units at 2 s each, so it ends at 6 s. The checks at 5.9 s and 6.05 s enclose that
// moment: nothing new may be logged before it, and the arrival must be logged just after.
TEST(MovingPlatform, AMoveTakesItsDistanceTimesProgressSpeed) {
    eng::test::TestWorld world;
    EventLog log;
    MovingPlatform* p = Platform(log, {0, 0, 0}, {0, 3, 0}, 2.0f);
    p->MoveToTarget();
    // Both events are raised inside MoveToTarget itself, before a frame has run.
    EXPECT_EQ(log.Joined(), "moving toTarget");
    world.StepSeconds(5.9f);
    EXPECT_EQ(log.Joined(), "moving toTarget");
    world.StepSeconds(0.15f);
    // OnComplete comes before OnStopMoveing. OnTargetPos is not raised by a plain MoveToTarget;
    // the looped moves below are what raise it.
    EXPECT_EQ(log.Joined(), "moving toTarget complete stop");
    EXPECT_FLOAT_EQ(p->GetTransform()->GetLocalPosition().y, 3.0f);

    // At the target a move has length 0 and completes at once; arriving at the start does not complete.
    log.names.clear();
    p->MoveToTarget();
    EXPECT_EQ(log.Joined(), "moving toTarget complete stop");
    log.names.clear();
    p->MoveToStart();
    world.StepSeconds(6.1f);
    EXPECT_EQ(log.Joined(), "moving toStart start stop");

    // A negative progressSpeed arrives at once.
    log.names.clear();
    // The platform is back at the start here, so 3 units really lie ahead. The log and the
    // position are checked without stepping the world, which shows that the whole move happens
    // within the call.
    p->progressSpeed = -1.0f;
    p->MoveToTarget();
    EXPECT_EQ(log.Joined(), "moving toTarget complete stop");
    EXPECT_FLOAT_EQ(p->GetTransform()->GetLocalPosition().y, 3.0f);
}

// One unit at 1 s per unit makes each leg last 1 s. A looped leg raises its direction event before
// OnMoveing, the reverse of MoveToTarget, and no stop event comes between two legs.
TEST(MovingPlatform, LoopedMovesShuttleAndAStoppedLegIsNotFinished) {
    eng::test::TestWorld world;
    EventLog log;
    MovingPlatform* p = Platform(log, {0, 0, 0}, {1, 0, 0}, 1.0f);
    p->LoopedMove();
    world.StepSeconds(1.05f);
    EXPECT_EQ(log.Joined(), "toTarget moving target toStart moving");
    // The clock is now at about 1.55 s, so the platform is roughly halfway back, near x = 0.45.
    // The bounds only ask that it stands clearly between the two ends.
    world.StepSeconds(0.5f);
    p->StopMove();
    const float stoppedAt = p->GetTransform()->GetLocalPosition().x;
    EXPECT_GT(stoppedAt, 0.05f);
    EXPECT_LT(stoppedAt, 0.95f);
    world.StepSeconds(1.0f);
    EXPECT_EQ(log.Joined(), "toTarget moving target toStart moving stop");
    EXPECT_FLOAT_EQ(p->GetTransform()->GetLocalPosition().x, stoppedAt);

    // The cut leg was towards the start: the next one heads for the target from where it stands.
    log.names.clear();
    p->LoopedMove();
    EXPECT_EQ(log.Joined(), "toTarget moving");
    // About 0.55 units remain from the stopping point, so the target is reached well within this
    // second and the return leg has begun. That is why only the third entry is compared and not
    // the whole log.
    world.StepSeconds(1.0f);
    EXPECT_EQ(log.names.at(2), "target");

    // LoopedMoveOne runs one leg; ChangeDirection flips the next one; Stoper ignores moves until UnStoper.
    p->Stoper();
    // Cleared after Stoper, so that anything Stoper itself raises is left out and the empty log
    // speaks only for the two ignored moves.
    log.names.clear();
    p->LoopedMoveOne();
    p->MoveToTarget();
    EXPECT_TRUE(log.names.empty());
    p->UnStoper();
    p->ChangeDirection();
    // Read after ChangeDirection, because the direction at this point depends on how far the loop
    // had got. The expected string is chosen from it rather than fixed.
    const bool toStart = p->HeadsToStart();
    p->LoopedMoveOne();
    // A full leg takes at most 1 s, so it ends within this step. The single leg finishes with a
    // stop event and no second leg follows, and it raises neither of the direction events.
    world.StepSeconds(1.1f);
    EXPECT_EQ(log.Joined(), toStart ? "moving start stop" : "moving target stop");
}

// With start and target equal each leg takes no time, so a loop that chained legs directly would
// never return. The test holds the loop to one leg per frame: 3 frames may give 3 ends, or 4 when
// one more falls at the edge.
TEST(MovingPlatform, ALoopWithoutLengthMovesOneLegPerFrame) {
    eng::test::TestWorld world;
    EventLog log;
    MovingPlatform* p = Platform(log, {1, 0, 0}, {1, 0, 0}, 1.0f);
    p->LoopedMove();
    world.StepFrames(3);
    const long ends = std::count(log.names.begin(), log.names.end(), "target") +
                      std::count(log.names.begin(), log.names.end(), "start");
    EXPECT_GE(ends, 3);
    EXPECT_LE(ends, 4);
    p->StopMove();
    // Drops what the loop and StopMove have logged, so the next three frames must add nothing at
    // all.
    log.names.clear();
    world.StepFrames(3);
    EXPECT_TRUE(log.names.empty());
}

// Counter-clockwise wheels push towards the target (y = 1) and clockwise ones towards the start (y
// = 0). The stopper begins at 0.5, so a sum of zero shows as no movement.
TEST(Stopper, MovesByTheSumOfTheTouchingCogwheels) {
    struct Case {
        const char* name;
        std::vector<bool> clockwise; // the cogwheels that entered, in order
        int leftAgain;               // how many of the first ones left again
        float expectedY;             // start 0, target 1
    };
    const Case cases[] = {
        {"none", {}, 0, 0.5f},
        {"one clockwise and one counter-clockwise", {true, false}, 0, 0.5f},
        {"two counter-clockwise", {false, false}, 0, 1.0f},
        {"two clockwise", {true, true}, 0, 0.0f},
        {"the same wheel entering twice counts twice", {false, true, false}, 0, 1.0f},
        {"a wheel that left no longer counts", {true, false}, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TestWorld world;
        EventLog log;
        auto* stopper = Make<game::Stopper>("Stopper");
        stopper->targetPos = {0, 1, 0};
        stopper->GetTransform()->SetLocalPosition({0, 0.5f, 0});
        std::vector<eng::Collider*> wheels;
        eng::Collider* twice = nullptr;
        // The first counter-clockwise wheel is remembered, and each later counter-clockwise entry
        // uses that same collider again. For {false, true, false} wheel A enters, B enters
        // clockwise, then A enters again: +1 - 1 + 1 = +1, so the stopper goes to 1. Counting A
        // once would give 0 and leave it at 0.5.
        for (bool cw : c.clockwise) {
            eng::Collider* wheel = twice && !cw ? twice : nullptr;
            if (!wheel) {
                auto* cog = Make<game::Cogwheel>("Cog");
                cog->clockwise = cw;
                wheel = cog->GetGameObject()->AddComponent<eng::BoxCollider>();
                if (!cw && !twice) twice = wheel;
            }
            // Holds one element per entry, repeats included, so the exits below follow the order
            // of entering. In the last case the clockwise wheel leaves, one counter-clockwise
            // wheel remains and the stopper goes to 1.
            wheels.push_back(wheel);
            // The trigger callbacks are called by hand, so the result depends neither on where the
            // wheels are nor on physics steps.
            stopper->OnTriggerEnter(wheel);
        }
        for (int i = 0; i < c.leftAgain; ++i)
            stopper->OnTriggerExit(wheels[size_t(i)]);
        stopper->StartMove();
        world.StepSeconds(0.6f);
        EXPECT_NEAR(stopper->GetTransform()->GetLocalPosition().y, c.expectedY, 1e-4f);
    }
}

// Each call goes one pose further. At either end one more call visits the end pose again before
// the direction turns, hence 3, 3 and 1, 1 in the expected list. That repeated visit has no
// distance to cover but still raises OnComplete.
TEST(MovingPlatformAtPositions, RunsTheListForwardsAndBackwards) {
    eng::test::TestWorld world;
    auto* p = Make<game::MovingPlatformAtPositions>("Lift");
    p->type = game::ActionType::completeEvent;
    p->progressSpeed = 0.1f;
    p->targetPositions = {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}};
    std::vector<int> stops;
    // Conversion to int cuts off the fraction, so half is added to round: a height of 2.9999
    // counts as stop 3 and not 2.
    p->OnComplete.AddListener([&] { stops.push_back(int(p->GetTransform()->GetLocalPosition().y + 0.5f)); });
    for (int i = 0; i < 8; ++i) {
        p->MoveToNextPos();
        world.StepSeconds(0.25f);
    }
    EXPECT_EQ(stops, (std::vector<int>{1, 2, 3, 3, 2, 1, 1, 2}));

    // Turning steps round the list; a turn running ignores the next.
    p = Make<game::MovingPlatformAtPositions>("Turner");
    p->progressSpeed = 0.5f;
    p->targetPositions = {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}};
    // For turning, progressSpeed is the time of a whole turn and not of a degree: 90 degrees are
    // done within 0.6 s at 0.5. The second call falls into the running turn, so the index ends at
    // 1 rather than 2.
    p->RotateToNextPos();
    p->RotateToNextPos();
    world.StepSeconds(0.6f);
    EXPECT_EQ(p->CurPos(), 1);
    EXPECT_NEAR(p->GetTransform()->GetLocalEulerAngles().y, 90.0f, 0.01f);
    // The first step back goes from pose 1 to pose 0, the second from 0 round to the last pose, 2.
    // Each turn gets its 0.6 s, since a call during a running turn would be lost.
    p->RotateToBackPos();
    world.StepSeconds(0.6f);
    p->RotateToBackPos();
    world.StepSeconds(0.6f);
    EXPECT_EQ(p->CurPos(), 2);
    EXPECT_NEAR(p->GetTransform()->GetLocalEulerAngles().y, 180.0f, 0.01f);
}

TEST(RotateRoundabout, TurnsLeftUntilStopped) {
    eng::test::TestWorld world;
    auto* r = Make<game::RotateRoundabout>("Carousel");
    r->progressSpeed = 0.01f; // each tween ends within its frame: one degree per frame
    r->StartRotate();
    world.StepFrames(30);
    // Turning left lowers the yaw: 30 frames give -30 degrees, which reads as 330. One degree of
    // tolerance covers one frame more or less.
    EXPECT_NEAR(r->GetTransform()->GetLocalEulerAngles().y, 330.0f, 1.0f);
    r->StopRotate();
    const float y = r->GetTransform()->GetLocalEulerAngles().y;
    world.StepFrames(10);
    EXPECT_FLOAT_EQ(r->GetTransform()->GetLocalEulerAngles().y, y);
}

// The door moves and turns together for 1 s. Calls made during the motion must leave no trace in
// the log, so the first phase expects a single "move" although three calls were made.
TEST(Door, MotionsBlockCallsAndEndEventsFollowTheState) {
    eng::test::TestWorld world;
    EventLog log;
    auto* door = Make<game::Door>("Door");
    door->type = game::Door::MovingType::Both;
    door->targetPosition = {0, 2, 0};
    door->targetRotation = {0, 90, 0};
    door->speed = 1.0f;
    log.Listen(door->OnIsOpen, "open");
    log.Listen(door->OnIsClose, "close");
    log.Listen(door->OnIsCloseAndDontWaitAnim, "closing");
    log.Listen(door->OnMove, "move");

    door->Open();
    world.StepSeconds(0.5f);
    door->Open(); // during the motion: ignored
    door->Close();
    world.StepSeconds(0.6f);
    EXPECT_EQ(log.Joined(), "move open");
    EXPECT_TRUE(door->isOpen);
    EXPECT_FLOAT_EQ(door->GetTransform()->GetLocalPosition().y, 2.0f);
    EXPECT_NEAR(door->GetTransform()->GetLocalEulerAngles().y, 90.0f, 0.01f);

    // Open on an open door plays the motion and raises OnMove only.
    log.names.clear();
    // isOpen is already true, so no state changes at the end and OnIsOpen stays silent, but
    // IsAnimStart still reports a running motion.
    door->Open();
    EXPECT_TRUE(door->IsAnimStart());
    world.StepSeconds(1.1f);
    EXPECT_EQ(log.Joined(), "move");
    EXPECT_FALSE(door->IsAnimStart());

    // Closing tells at once, then again at the end.
    log.names.clear();
    door->Close();
    EXPECT_EQ(log.Joined(), "move closing");
    world.StepSeconds(1.1f);
    EXPECT_EQ(log.Joined(), "move closing close");
    EXPECT_FALSE(door->isOpen);

    // A stopped door ignores both.
    door->Stopper(true);
    door->Open();
    EXPECT_FALSE(door->IsAnimStart());
}

// isOpen is set directly on the first door, so the two doors start in opposite states without a
// motion. The null entry in the list has to be skipped without disturbing the others.
TEST(ControlDoors, SwapsOpenAndClosedDoors) {
    eng::test::TestWorld world;
    auto* open = Make<game::Door>("Open");
    open->isOpen = true;
    auto* closed = Make<game::Door>("Closed");
    auto* control = Make<game::ControlDoors>("Switch");
    control->_doors = {open, closed, nullptr};
    control->OpenAndCloseDoors();
    world.StepSeconds(1.6f);
    EXPECT_FALSE(open->isOpen);
    EXPECT_TRUE(closed->isOpen);
}

TEST(ComplexBoxAction, TurnsFaceByFaceAndRaisesOnOpenBoxWhenTheFirstFaceOpens) {
    eng::test::TestWorld world;
    EventLog log;
    GameObject* box = GameObject::Create("Box");
    auto* trigger = GameObject::Create("Handle", box->GetTransform())->AddComponent<game::MechTrigger>();
    eng::Transform* platform = GameObject::Create("Platform", box->GetTransform())->GetTransform();
    auto* action = box->AddComponent<game::ComplexBoxAction>();
    action->_controlTrigger = trigger;
    action->_rotatePlatform = platform;
    for (int i = 0; i < 3; ++i) {
        game::ComplexBoxAction::SideBox face;
        face.targetYRotate = 120.0f * float(i);
        auto* lid = GameObject::Create("Lid", platform)->AddComponent<eng::TweenAnimation>();
        // The lids must stay still until OpenBox plays them; a lid playing by itself would log its
        // name too early.
        lid->autoPlay = false;
        lid->animations.resize(2);
        lid->animations[0].duration = 0.2f;
        lid->animations[1].kind = eng::TweenKind::Scale;
        lid->animations[1].endValue = {1, 1, 0.1f};
        lid->animations[1].duration = 0.4f;
        log.Listen(lid->animations[1].onComplete, "lid" + std::to_string(i));
        face.obj = lid;
        action->_sideBoxes.push_back(face);
    }
    // Listeners go on the elements inside the vector once all faces are in it. The local `face` is
    // only copied in and ends with each pass of the loop above.
    for (size_t i = 0; i < action->_sideBoxes.size(); ++i) {
        log.Listen(action->_sideBoxes[i].OnEnable, "enable" + std::to_string(i));
        log.Listen(action->_sideBoxes[i].OnDisabled, "disable" + std::to_string(i));
    }
    log.Listen(action->OnOpenBox, "opened");
    log.Listen(action->OnCloseBox, "closed");
    world.StepFrames(1);
    EXPECT_EQ(log.Joined(), "enable0");

    // Raising the event stands in for a real hand. The turn to the next face takes between 0.75 s
    // and 0.85 s, and the trigger stays blocked until it has ended.
    trigger->OnHandConnect.Invoke(); // a hand connects: the box turns
    EXPECT_TRUE(trigger->forcedBlock);
    world.StepSeconds(0.75f);
    EXPECT_TRUE(trigger->forcedBlock);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(trigger->forcedBlock);
    EXPECT_EQ(action->CurSideBoxId(), 1);
    EXPECT_NEAR(platform->GetLocalEulerAngles().y, 120.0f, 0.01f);
    // The old face is disabled before the new one is enabled. The new face is index 1, whose yaw
    // is 120 * 1 degrees.
    EXPECT_EQ(log.Joined(), "enable0 disable0 enable1");

    log.names.clear();
    action->OpenBox();
    EXPECT_TRUE(trigger->IsDeactivated());
    // Longer than the 0.4 s of the logged scale tween, so all three lids have finished.
    world.StepSeconds(0.5f);
    // The first face's opening raised OnOpenBox in place of its own list; the others kept theirs.
    EXPECT_EQ(log.Joined(), "opened lid1 lid2");

    log.names.clear();
    action->CloseBox();
    EXPECT_FALSE(trigger->IsDeactivated());
    EXPECT_EQ(log.Joined(), "closed");
}

TEST(Conveyor, MoveTileRunsUntilTheCountPassesAndGoesOnFromThere) {
    eng::test::TestWorld world(0.02f); // one physics step per frame
    GameObject* beltObject = GameObject::Create("Belt");
    beltObject->SetActive(false); // the tiles are laid before the belt wakes
    auto* belt = beltObject->AddComponent<game::Conveyor>();
    std::vector<eng::Transform*> tiles;
    for (int i = 0; i < 4; ++i) {
        eng::Transform* tile = GameObject::Create("Tile", belt->GetTransform())->GetTransform();
        tile->SetLocalPosition({0.25f * float(i), 0, 0});
        tiles.push_back(tile);
        belt->conveyors.emplace_back(tile);
    }
    belt->axis = {1, 0, 0};
    belt->tileSize = 0.25f;
    // One wrap is one tile length: 1.25 * 0.2 = 0.25. Changing speed or tileSize alone would shift
    // the step count and the belt times expected below.
    belt->speed = 1.25f; // a wrap every 0.2 s of belt time: every 10 belt steps
    beltObject->SetActive(true);
    int done = 0;
    belt->OnCompliteMove.AddListener([&] { ++done; });

    // MoveTile(0): the first wrap moves all 4 tiles on one slot, the count is then 4 and the belt stops.
    belt->MoveTile(0);
    int steps = 0;
    // The limit of 200 ends the loop if the belt never stops, so that the test then fails on
    // `done` instead of hanging.
    while (!done && steps < 200) {
        world.StepFrames(1);
        ++steps;
    }
    EXPECT_EQ(done, 1);
    // Tile i now holds slot i + 1, and the last tile has gone round to slot 0.
    EXPECT_EQ(belt->Slots(), (std::vector<int>{1, 2, 3, 0}));
    // Ten belt steps of four physics steps each, and the wrap step's four.
    EXPECT_NEAR(steps, 44, 4);
    // The tolerance is just over one belt step of 0.02 s.
    EXPECT_NEAR(belt->BeltTime(), 0.2f, 0.021f);
    // Each tile must lie where its slot says, 0.25 apart. One belt step carries a tile 1.25 * 0.02
    // = 0.025, so 0.03 allows for a single step.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(tiles[size_t(i)]->GetLocalPosition().x, 0.25f * float(belt->Slots()[size_t(i)]), 0.03f);

    // A later call goes on from there, to the next wrap.
    belt->MoveTile(0);
    // Far more frames than one wrap needs, so `done` being exactly 2 also shows that the belt
    // stops by itself. Belt time runs on from the first call: 0.2 becomes 0.4.
    world.StepFrames(200);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(belt->Slots(), (std::vector<int>{2, 3, 0, 1}));
    EXPECT_NEAR(belt->BeltTime(), 0.4f, 0.021f);
}

TEST(Movers, BadDesignerDataIsNamedAndTheOperationDoesNothing) {
    eng::test::TestWorld world;
    auto* lift = Make<game::MovingPlatformAtPositions>("Lift");
    auto* box = Make<game::ComplexBoxAction>("Box");
    // Each object breaks one rule only. The box has its platform but no faces, and the flat belt
    // has a tile but no length, so exactly four errors are expected.
    box->_rotatePlatform = box->GetTransform();
    auto* belt = Make<game::Conveyor>("Belt");
    auto* flat = Make<game::Conveyor>("FlatBelt");
    flat->conveyors.emplace_back(flat->GetTransform());
    flat->tileSize = 0.0f;
    world.StepFrames(1);
    for (const char* line :
         {"Lift/MovingPlatformAtPositions.targetPositions: list the poses the platform stops at",
          "Box/ComplexBoxAction._sideBoxes: list the faces of the box, at least one",
          "Belt/Conveyor.conveyors: list the belt's tiles in belt order",
          "FlatBelt/Conveyor.tileSize: set it to the length of one tile, above 0"})
        EXPECT_TRUE(world.log.Has(eng::LogLevel::Error, line)) << line;
    EXPECT_EQ(world.log.Count(eng::LogLevel::Error), 4);
    // Each operation is called on the component that reported an error. None may start a routine
    // or touch the empty lists.
    lift->MoveToNextPos();
    lift->RotateToNextPos();
    box->Rotate();
    belt->MoveTile(0);
    flat->MoveTile(0);
    world.StepFrames(5);
    EXPECT_EQ(belt->RunningRoutineCount() + flat->RunningRoutineCount(), 0);
    EXPECT_FALSE(box->GetTransform()->GetGameObject() == nullptr);
}

} // namespace
