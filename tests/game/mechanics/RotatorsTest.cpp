// The turning parts: the mechanism that stops at set angles, the carousel
// snap, the angle watcher and the plain turns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/mechanics/rotators/OpenCloseMechanism.h"
#include "game/mechanics/rotators/RotateCheck.h"
#include "game/mechanics/rotators/RotateHelper.h"
#include "game/mechanics/rotators/RotateMechanismPositions.h"
#include "game/mechanics/rotators/RotatePlatform.h"
#include "game/mechanics/rotators/RotateRoundaboutHelper.h"
#include "game/mechanics/rotators/TrackRotate.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using game::RotateMechanismPositions;

// The object is active from the start, so a test sets the component's fields before it steps the
// first frame. The name is also the start of the path in logged errors.
template <class T>
T* Make(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
}

// Angles read back from 0 up to 360, so a turn to -30 is expected as 330.
float Y(const eng::Component* c) { return c->GetTransform()->GetLocalEulerAngles().y; }

// A dial with three stops that writes its events down in the order they come. The listeners keep
// this object's address, so it must not be copied or moved, and it has to outlive the frames that
// are stepped.
struct Mechanism {
    RotateMechanismPositions* m = nullptr;
    std::vector<std::string> events;

    // Three stops at 0, 120 and 240 degrees; `beforeWait` seconds before each turn.
    explicit Mechanism(float beforeWait) {
        GameObject* go = GameObject::Create("Dial");
        // Kept inactive until the stops and listeners are in place, because the mechanism starts
        // its first turn by itself.
        go->SetActive(false);
        m = go->AddComponent<RotateMechanismPositions>();
        m->rotateDuration = 0.5f;
        // The stops get their final number before listeners are added to them through references.
        m->positions.resize(3);
        for (size_t i = 0; i < 3; ++i) {
            m->positions[i].LocalRotation = {0, 120.0f * float(i), 0};
            m->positions[i].ActionBeforeDuration = beforeWait;
        }
        for (size_t i = 0; i < 3; ++i) {
            auto& p = m->positions[i];
            const std::string n = std::to_string(i);
            // `n` is captured by value, as it ends with the loop pass while the listener lives on.
            // Stop 1 writes "before1".
            p.ActionBeforeRotate.AddListener([this, n] { events.push_back("before" + n); });
            p.ActionAfterRotate.AddListener([this, n] { events.push_back("after" + n); });
            p.Action.AddListener([this, n] { events.push_back("action" + n); });
        }
        // This event belongs to the mechanism and not to a stop, so it carries no index.
        m->actionLocked.AddListener([this] { events.push_back("locked"); });
        go->SetActive(true);
    }
};

TEST(RotateMechanismPositions, StepsRoundTheListBothWaysOneTurnAtATime) {
    eng::test::TestWorld world;
    Mechanism d(0.0f);
    // The first turn has to be over, or the call to PreviousPos below would be ignored.
    world.StepSeconds(0.2f); // the first turn, to position 0, in 0.1 s
    // Without a wait before the turn, ActionAfterRotate comes when the turn starts and when it ends.
    EXPECT_EQ(d.events, (std::vector<std::string>{"before0", "after0", "after0"}));

    d.events.clear();
    // One back from position 0 wraps round to the last, 2.
    d.m->PreviousPos();
    d.m->NexntPosition(); // during the turn: ignored
    // The index changes when the turn starts, not when it ends.
    EXPECT_EQ(d.m->CurPos(), 2);
    world.StepSeconds(0.6f);
    EXPECT_NEAR(Y(d.m), 240.0f, 0.01f);
    d.m->NexntPosition();
    world.StepSeconds(0.6f);
    EXPECT_EQ(d.m->CurPos(), 0);
    // Full-angle turns run through the whole difference: from 240 back down to 0.
    EXPECT_NEAR(Y(d.m), 0.0f, 0.01f);
    // Two turns with three events each: the ignored call left no trace and was not made up for
    // later.
    EXPECT_EQ(d.events,
              (std::vector<std::string>{"before2", "after2", "after2", "before0", "after0", "after0"}));
}

TEST(RotateMechanismPositions, WaitsBeforeAndAfterATimedTurn) {
    eng::test::TestWorld world;
    Mechanism d(0.5f);
    for (auto& p : d.m->positions)
        p.ActionAfterDuration = 0.5f;
    // Together 1.1 s, so the mechanism is free again with 0.1 s to spare.
    world.StepSeconds(1.2f); // 0.5 s wait, 0.1 s turn, 0.5 s wait
    d.events.clear();
    d.m->NexntPosition();
    // Still inside the 0.5 s wait: the first event has come, but the dial has not moved.
    world.StepSeconds(0.4f);
    EXPECT_EQ(d.events, (std::vector<std::string>{"before1"}));
    EXPECT_NEAR(Y(d.m), 0.0f, 0.01f);
    // Now 1.1 s after the call: the wait and the turn end at 1.0 s, the after-wait at 1.5 s.
    world.StepSeconds(0.7f); // the wait and the turn are over; the after-wait runs
    // With a wait before the turn, "after1" comes once, not twice as in the test above.
    EXPECT_EQ(d.events, (std::vector<std::string>{"before1", "after1"}));
    EXPECT_FALSE(d.m->CanRotate());
    // At 1.6 s the after-wait is over too, and only then may the dial turn again.
    world.StepSeconds(0.5f);
    EXPECT_TRUE(d.m->CanRotate());
}

TEST(RotateMechanismPositions, ATimedActionRunsOnceThenItsPositionIsLocked) {
    eng::test::TestWorld world;
    Mechanism d(0.0f);
    // A duration above zero makes this a timed action, which blocks the mechanism while it runs.
    d.m->positions[0].ActionDuration = 2.0f;
    world.StepSeconds(0.2f);
    d.events.clear();
    d.m->TryAction();
    EXPECT_FALSE(d.m->CanRotate());
    d.m->NexntPosition(); // blocked by the action
    // A second try during the action raises nothing, not even the locked event.
    d.m->TryAction();
    world.StepSeconds(1.9f);
    EXPECT_FALSE(d.m->CanRotate());
    // 2.1 s after the start, past the 2 s of the action.
    world.StepSeconds(0.2f);
    EXPECT_TRUE(d.m->CanRotate());
    // The finished action has locked its position, so this try raises actionLocked instead.
    d.m->TryAction();
    EXPECT_EQ(d.events, (std::vector<std::string>{"action0", "locked"}));
    // The blocked step was dropped, not kept for after the action.
    EXPECT_EQ(d.m->CurPos(), 0);
    // An untimed action can be used again and again.
    d.m->positions[0].IsLocked = false;
    // Without a duration the action neither blocks nor locks, so two calls in a row both raise it.
    d.m->positions[0].ActionDuration = 0.0f;
    d.events.clear();
    d.m->TryAction();
    d.m->TryAction();
    EXPECT_EQ(d.events, (std::vector<std::string>{"action0", "action0"}));
}

TEST(RotateRoundaboutHelper, SnapsToTheNearestAngleRoundTheCircle) {
    struct Case {
        float angle;
        int expected;
    };
    // The helper's own list is used here. Distance is measured the shorter way round: 83 is 62
    // from 145 and 63 from 20, while 350 is 30 from 20 and 90 from 260. At 320 both 260 and 20 are
    // 60 away, and at 202.5 both 145 and 260 are 57.5 away.
    const Case cases[] = {
        {10.0f, 20},
        {83.0f, 145},
        {300.0f, 260},
        {320.0f, 20} /* a tie keeps the earlier entry */,
        {350.0f, 20},
        {0.0f, 20},
        {202.5f, 145} /* a tie again */,
    };
    eng::test::TestWorld world;
    auto* helper = Make<game::RotateRoundaboutHelper>("Carousel");
    for (const Case& c : cases)
        EXPECT_EQ(helper->Closest(c.angle), c.expected) << c.angle;
    // Entries count as whole degrees.
    helper->_checkRotY = {20.9f, 145.0f};
    // 20.9 counts as 20, and that is also what comes back.
    EXPECT_EQ(helper->Closest(20.6f), 20);

    helper->_checkRotY = {20.0f, 145.0f, 260.0f};
    // The nearest stop lies across zero: 20 is 30 degrees on, 260 is 90 degrees back.
    helper->GetTransform()->SetLocalEulerAngles({0, 350, 0});
    helper->RotateClosest();
    world.StepSeconds(0.55f);
    EXPECT_NEAR(Y(helper), 20.0f, 0.01f);
}

TEST(RotateCheck, RaisesEveryFrameWhileWithinSevenTenthsOfADegree) {
    struct Case {
        float wanted;
        float at;
        bool raised;
    };
    // The current angle is read between -180 and 180, the wanted one is taken as written. At 270.6
    // it reads -89.4, which is 0.6 from -90 and raises; at 271 it reads -89, a whole degree off. A
    // wanted 270 is compared with -90 and can't match.
    const Case cases[] = {
        {-90.0f, 270.0f, true}, {-90.0f, 270.6f, true}, {-90.0f, 271.0f, false},
        {180.0f, 180.0f, true}, {30.0f, 30.5f, true},   {270.0f, 270.0f, false} /* read as -90 */,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted) + " at " + std::to_string(c.at));
        eng::test::TestWorld world;
        auto* check = Make<game::RotateCheck>("Watcher");
        // The wanted angle is the second entry, so the count also shows that SetId selects it.
        // None of the angles in the table would match the zero entry.
        check->_rotateCheck = {{0, 0, 0}, {0, c.wanted, 0}};
        check->SetId(1);
        check->GetTransform()->SetLocalEulerAngles({0, c.at, 0});
        int raised = 0;
        check->OnTrueRotate.AddListener([&] { ++raised; });
        world.StepFrames(3);
        // One raise per frame for as long as the angle fits, not one on arrival.
        EXPECT_EQ(raised, c.raised ? 3 : 0);
        // The list has two entries, so index 2 is just past its end. The count must stay as it
        // was.
        check->SetId(2); // no such entry: nothing
        world.StepFrames(1);
        EXPECT_EQ(raised, c.raised ? 3 : 0);
    }
}

TEST(Rotators, TurnsByTheirVectorsAndModes) {
    eng::test::TestWorld world;
    // A looped turn adds the same turn every loop.
    auto* platform = Make<game::RotatePlatform>("Platform");
    platform->rotateAxis = {0, 90, 0};
    platform->duration = 0.5f;
    platform->RotateLoopRight();
    // 1.26 s is 2.52 loops of 0.5 s, and 2.52 times 90 is 226.8 degrees. The wide tolerance allows
    // for time advancing in whole frames.
    world.StepSeconds(1.26f);
    EXPECT_NEAR(Y(platform), 227.0f, 2.0f);
    // The endless turn has to stop first, or it would go on turning the platform away from the
    // angle set next.
    platform->StopRotate();
    platform->GetTransform()->SetLocalEulerAngles({0, 0, 0});
    // The angle passed in is used instead of rotateAxis: 30 to the left of 0 is -30.
    platform->RotaeLeftPos(30.0f);
    world.StepSeconds(0.55f);
    EXPECT_NEAR(Y(platform), 330.0f, 0.01f);

    // Turns once and tells; coasting goes on by a third of the vector.
    auto* wheel = Make<game::RotateHelper>("Wheel");
    wheel->rotateVector = {0, 0, 90};
    wheel->duration = 0.5f;
    int done = 0;
    wheel->OnComplete.AddListener([&] { ++done; });
    wheel->RotateRight();
    world.StepSeconds(0.55f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(wheel->GetTransform()->GetLocalEulerAngles().z, 90.0f, 0.01f);
    // A third of 90 is 30, so the wheel comes to rest at 90 + 30 = 120.
    wheel->StoppingByInertia();
    world.StepSeconds(0.55f);
    EXPECT_NEAR(wheel->GetTransform()->GetLocalEulerAngles().z, 120.0f, 0.01f);
    wheel->RotateDeley(0.5f);
    // 0.4 s is still within the delay of 0.5 s, so nothing has moved.
    world.StepSeconds(0.4f);
    EXPECT_NEAR(wheel->GetTransform()->GetLocalEulerAngles().z, 120.0f, 0.01f);
    // 1.1 s after the call, the delay and the turn of 0.5 s each are over. The wheel ends at the
    // vector's own 90, not at 120 + 90 = 210.
    world.StepSeconds(0.7f);
    EXPECT_NEAR(wheel->GetTransform()->GetLocalEulerAngles().z, 90.0f, 0.01f);

    // Turn and scale together in a second.
    auto* hatch = Make<game::TrackRotate>("Hatch");
    hatch->_targetScale = {0.2f, 0.2f, 0.2f};
    hatch->_targetRotation = {90, 0, 0};
    hatch->Rotate();
    // Just past the one second that both changes take.
    world.StepSeconds(1.05f);
    EXPECT_NEAR(hatch->GetTransform()->GetLocalScale().x, 0.2f, 1e-4f);
    EXPECT_NEAR(hatch->GetTransform()->GetLocalEulerAngles().x, 90.0f, 0.01f);

    // The toggle raises by the state it leaves.
    auto* toggle = Make<game::OpenCloseMechanism>("Toggle");
    std::string seen;
    toggle->OnOpen.AddListener([&] { seen += "open "; });
    toggle->OnClose.AddListener([&] { seen += "close "; });
    // Two calls in a row raise different events, OnOpen first and then OnClose.
    toggle->Activate();
    toggle->Activate();
    EXPECT_EQ(seen, "open close ");
}

TEST(Rotators, EmptyListsAreNamedAndDoNothing) {
    eng::test::TestWorld world;
    auto* dial = Make<RotateMechanismPositions>("Dial");
    auto* carousel = Make<game::RotateRoundaboutHelper>("Carousel");
    // The carousel comes with angles of its own, so its list has to be emptied; the dial's is
    // empty already. This comes before the first frame, in which the lists are checked.
    carousel->_checkRotY.clear();
    world.StepFrames(1);
    EXPECT_TRUE(
        world.log.Has(eng::LogLevel::Error,
                      "Dial/RotateMechanismPositions.positions: list the angles the mechanism stops at"));
    EXPECT_TRUE(
        world.log.Has(eng::LogLevel::Error,
                      "Carousel/RotateRoundaboutHelper._checkRotY: list the y angles the carousel snaps to"));
    // With no entries there is no position to step to, wrap round to or act on, and the calls must
    // return without touching the list.
    dial->NexntPosition();
    dial->PreviousPos();
    dial->TryAction();
    carousel->RotateClosest();
    world.StepFrames(2);
    // An empty dial does not become ready, even after frames have passed.
    EXPECT_FALSE(dial->CanRotate());
}

} // namespace
