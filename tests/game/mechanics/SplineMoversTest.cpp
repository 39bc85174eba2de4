// The spline and rope movers: a follower along a spline, a spark along
// points, the looping current, rope lengths and the net on its ropes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/rope/Rope.h"
#include "engine/spline/Spline.h"
#include "game/level/LevelTestRig.h"
#include "game/mechanics/relays/CheckAction.h"
#include "game/mechanics/splines/ElectricFollowDynamic.h"
#include "game/mechanics/splines/ElectroRope.h"
#include "game/mechanics/splines/FollowSpline.h"
#include "game/mechanics/splines/NetHealper.h"
#include "game/mechanics/splines/RopeLength.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;

// A straight spline from (0, 0, 0) to (0, 0, 10) with a follower under it; built inactive.
struct Wire {
    Wire() {
        go = GameObject::Create("Wire");
        go->SetActive(false);
        auto* spline = go->AddComponent<eng::Spline>();
        spline->nodes = {{{0, 0, 0}, {0, 0, 1}}, {{0, 0, 5}, {0, 0, 1}}, {{0, 0, 10}, {0, 0, 1}}};
        spark = GameObject::Create("Spark", go->GetTransform());
        follow = go->AddComponent<game::FollowSpline>();
        follow->follower = spark;
        follow->OnStart.AddListener(
            [this] { events += "start@" + std::to_string(eng::Time::frameCount()) + " "; });
        follow->OnFinish.AddListener(
            [this] { events += "finish@" + std::to_string(eng::Time::frameCount()) + " "; });
    }
    GameObject* go = nullptr;
    GameObject* spark = nullptr;
    game::FollowSpline* follow = nullptr;
    std::string events;
};

TEST(SplineMovers, FollowSplineFromItsTargetFinishesAtOnceUnseen) {
    eng::test::TestWorld world;
    Wire w;
    w.follow->startPoint = w.follow->targetPoint = 0.5f;
    w.follow->durationInSecond = 1.0f;
    w.go->SetActive(true);
    world.StepFrames(1);
    w.follow->StartMoving();
    EXPECT_TRUE(world.log.Has(eng::LogLevel::Info, "startMoving"));
    bool seen = false;
    for (int i = 0; i < 5; ++i) {
        world.StepFrames(1);
        seen = seen || w.spark->ActiveSelf();
    }
    EXPECT_FALSE(seen);
    // Five frames have passed since StartMoving, so the count less 4 is the first of them: both
    // events belong to that frame, and StartMoving itself raises neither.
    const std::string frame = std::to_string(world.GetClock().frameCount - 4);
    EXPECT_EQ(w.events, "start@" + frame + " finish@" + frame + " ");
    EXPECT_FALSE(w.follow->IsMoving());
}

TEST(SplineMovers, FollowSplineHeadsForANewTargetBehindIt) {
    eng::test::TestWorld world(0.1f);
    Wire w;
    // A run from 0 to 1 in 2 s moves the rate by 0.05 in a frame of 0.1 s, so ten frames give 0.5.
    w.follow->targetPoint = 1.0f;
    w.follow->durationInSecond = 2.0f;
    w.go->SetActive(true);
    world.StepFrames(1);
    w.follow->StartMoving();
    w.follow->StartMoving(); // ignored while it runs
    world.StepFrames(10);    // a second: half way
    EXPECT_TRUE(w.spark->ActiveSelf());
    EXPECT_NEAR(w.follow->Rate(), 0.5f, 1e-4f);
    EXPECT_NEAR(w.spark->GetTransform()->GetLocalPosition().z, 5.0f, 0.05f);
    // The new target lies behind the present 0.5, so the run turns round and keeps its pace: three
    // frames take it to 0.35, three more to 0.2. The duration is not spread over the shorter way.
    w.follow->TargetPoint(0.2f);
    world.StepFrames(3);
    EXPECT_NEAR(w.follow->Rate(), 0.35f, 1e-4f); // going back
    world.StepFrames(10);
    EXPECT_FALSE(w.spark->ActiveSelf());
    EXPECT_NE(w.events.find("finish"), std::string::npos);
    EXPECT_FLOAT_EQ(w.follow->Rate(), 0.2f);
    // Stopping when nothing runs does nothing; a stopped run raises no finish.
    w.follow->StopMoving();
    w.events.clear();
    w.follow->TargetPoint(1.0f);
    w.follow->StartMoving();
    world.StepFrames(3);
    w.follow->StopMoving();
    // Thirty frames are 3 s, longer than a whole run, so a run that had merely paused would have
    // finished by now.
    world.StepFrames(30);
    EXPECT_EQ(w.events.find("finish"), std::string::npos);
    EXPECT_FALSE(w.spark->ActiveSelf());
}

TEST(SplineMovers, ElectroRopeLoopsUntilItsListenersAreTakenBack) {
    eng::test::TestWorld world(0.1f);
    Wire w;
    w.follow->targetPoint = 1.0f;
    w.follow->durationInSecond = 0.5f;
    auto* counter = GameObject::Create("Counter")->AddComponent<game::CheckAction>();
    // ComAction counts this down by one per finish, so 100 less what remains is the number of
    // laps. 100 is far more than the test has time for.
    counter->countActionCom = 100;
    leveltest::WireCall(w.follow->OnFinish, counter, "ComAction"); // wired in the scene
    auto* current = w.go->AddComponent<game::ElectroRope>();
    current->follow = w.follow;
    int addcalls = 0;
    current->Addcall.AddListener([&] { ++addcalls; });
    w.go->SetActive(true);
    // Nothing has called StartMoving here: ElectroRope starts the first lap and another after each
    // finish. Laps of 0.5 s would give four in 2 s, but two already prove the loop and leave room
    // for frames lost between laps.
    world.StepSeconds(2.0f);
    const int laps = 100 - counter->countActionCom;
    EXPECT_GE(laps, 2);
    EXPECT_TRUE(w.follow->IsMoving());
    current->AddLis();
    world.StepSeconds(1.0f);
    EXPECT_GE(addcalls, 1);
    current->RemoveAllLis(); // the loop and Addcall go; the scene's wiring stays
    // The lap under way may still finish in this second, so the counts are taken after it. The lap
    // started by hand then adds exactly one through the scene's wiring and none to Addcall.
    world.StepSeconds(1.0f);
    EXPECT_FALSE(w.follow->IsMoving());
    const int wiredLaps = 100 - counter->countActionCom, calls = addcalls;
    w.follow->StartMoving();
    world.StepSeconds(1.0f);
    EXPECT_EQ(100 - counter->countActionCom, wiredLaps + 1);
    EXPECT_EQ(addcalls, calls);
}

TEST(SplineMovers, ElectricFollowDynamicRunsThePointsInItsTime) {
    eng::test::TestWorld world(0.02f);
    GameObject* go = GameObject::Create("Chain");
    auto* spark = GameObject::Create("Spark");
    spark->SetActive(false);
    auto* chain = go->AddComponent<game::ElectricFollowDynamic>();
    chain->follower = spark;
    for (float x : {0.0f, 4.0f}) {
        GameObject* p = GameObject::Create("Point");
        p->GetTransform()->SetPosition({x, 1, 0});
        chain->followTransformPoints.emplace_back(p->GetTransform());
    }
    // The time is for the whole path: 4 units in 2 s are 0.04 a frame, so the tolerances of 0.1
    // units and 0.05 s below are two and a half frames each.
    chain->moveTime = 2.0f;
    float doneAt = -1.0f;
    chain->OnComplete.AddListener([&] { doneAt = eng::Time::time(); });
    world.StepFrames(1);
    const float start = eng::Time::time();
    chain->StartMove();
    EXPECT_TRUE(spark->ActiveSelf());
    world.StepSeconds(1.0f);
    EXPECT_NEAR(spark->GetTransform()->GetPosition().x, 2.0f, 0.1f); // half way along the one segment
    world.StepSeconds(1.1f);
    EXPECT_NEAR(doneAt - start, 2.0f, 0.05f);
    EXPECT_FALSE(spark->ActiveSelf());
}

TEST(SplineMovers, MissingDesignerDataIsReportedOnceAndNothingRuns) {
    eng::test::TestWorld world;
    GameObject* go = GameObject::Create("Chain");
    auto* chain = go->AddComponent<game::ElectricFollowDynamic>();
    auto* spark = GameObject::Create("Spark");
    spark->SetActive(false);
    chain->follower = spark;
    chain->followTransformPoints.emplace_back(go->GetTransform()); // one point only
    GameObject* bare = GameObject::Create("BareWire");
    auto* follow = bare->AddComponent<game::FollowSpline>(); // no spline, no follower
    // One counter serves both movers, as neither a completion nor a start may come.
    int completed = 0;
    chain->OnComplete.AddListener([&] { ++completed; });
    follow->OnStart.AddListener([&] { ++completed; });
    world.StepFrames(1);
    chain->StartMove();
    chain->StartMove();
    follow->StartMoving();
    world.StepFrames(5);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(spark->ActiveSelf());
    std::vector<std::string> errors;
    for (const auto& e : world.log.Entries())
        if (e.level == eng::LogLevel::Error) errors.push_back(e.text);
    // One error is for the chain, although StartMove ran twice, and two are for the bare follower.
    // ASSERT ends the test if the count is off, so the indexing below stays in range.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Chain/ElectricFollowDynamic.followTransformPoints"), std::string::npos);
    EXPECT_NE(errors[1].find("BareWire/FollowSpline.follower"), std::string::npos);
    EXPECT_NE(errors[2].find("BareWire/FollowSpline"), std::string::npos);
}

// A rope hanging from `parent` with a RopeLength, built as a scene builds it.
game::RopeLength* HangingRope(eng::test::TestWorld& world, eng::Transform* parent, float length) {
    // The fields are set while creation is open, so the components wake with them already in
    // place. A null parent makes the rope a root object.
    world.BeginCreation();
    GameObject* go = GameObject::Create("Rope", parent);
    auto* rope = go->AddComponent<eng::Rope>();
    rope->restLength = length;
    rope->resolution = 0.1f;
    auto* changer = go->AddComponent<game::RopeLength>();
    changer->minLength = 1.0f;
    changer->maxLength = 12.0f;
    changer->speed = 3.0f;
    world.EndCreation();
    return changer;
}

TEST(SplineMovers, RopeLengthStepsOncePerFrameTowardsItsGoal) {
    eng::test::TestWorld world(0.1f); // frames of five physics steps: steps follow frames, not physics
    game::RopeLength* rope = HangingRope(world, nullptr, 5.0f);
    world.StepFrames(1);
    rope->ChangeLenght(5.005f); // already there: ends after a frame, unchanged
    world.StepFrames(2);
    EXPECT_NEAR(rope->Lenght(), 5.0f, 1e-4f);
    EXPECT_EQ(rope->RunningRoutineCount(), 0);

    // Five steps of 0.06 cover the 0.3, so eleven frames leave room to end. Stepping with physics
    // would reach 5.3 within the first frame, which the check for 5.06 rules out.
    rope->ChangeLenght(5.3f); // 0.06 a frame (speed 3 x the 0.02 s physics step)
    world.StepFrames(1);
    EXPECT_NEAR(rope->Lenght(), 5.06f, 1e-4f);
    world.StepFrames(10);
    EXPECT_NEAR(rope->Lenght(), 5.3f, 0.01f);
    EXPECT_EQ(rope->RunningRoutineCount(), 0);

    // The 6.7 up to 12 take about 112 frames at 0.06, so 300 are ample. The tolerance of 0.07 is
    // just over one step, and the routine still counts as running because 20 is not reached.
    rope->ChangeLenght(20.0f); // beyond maxLength: waits there until stopped
    world.StepFrames(300);
    EXPECT_NEAR(rope->Lenght(), 12.0f, 0.07f);
    EXPECT_EQ(rope->RunningRoutineCount(), 1);
    rope->StopChanging();
    EXPECT_EQ(rope->RunningRoutineCount(), 0);
}

TEST(SplineMovers, NetHealperRaisedWhileLoweringFollowsTheNewestMoveOnly) {
    eng::test::TestWorld world(0.05f);
    GameObject* rig = GameObject::Create("NetRig");
    rig->SetActive(false);
    rig->GetTransform()->SetPosition({0, 6, 0});
    auto* net = GameObject::Create("Net", rig->GetTransform())->GetTransform();
    auto* helper = rig->AddComponent<game::NetHealper>();
    helper->endPos = {0, 1, 0};
    helper->duration = 1.0f;
    helper->net = net;
    int completed = 0;
    helper->OnCompleteMove.AddListener([&] { ++completed; });
    rig->SetActive(true);
    std::vector<game::RopeLength*> ropes;
    for (int i = 0; i < 2; ++i) {
        ropes.push_back(HangingRope(world, rig->GetTransform(), 5.48f));
        ropes.back()->speed = 4.0f;
        helper->ropeLengths.emplace_back(ropes.back());
    }
    world.StepFrames(1);

    helper->MoveDown();
    // At speed 4 a rope gains 0.08 a frame, so these ten frames let it out from 5.48 to about
    // 6.28.
    world.StepSeconds(0.5f);
    const float loweredTo = ropes[0]->Lenght();
    EXPECT_GT(loweredTo, 6.0f);
    // Raising has to end the lowering first. With both routines alive, one would add the 0.08 the
    // other takes away and the ropes would hardly move.
    helper->MoveUp();
    world.StepSeconds(0.5f);
    for (game::RopeLength* r : ropes)
        EXPECT_LT(r->Lenght(), loweredTo); // hauled in, not pulled both ways
    world.StepSeconds(4.0f);
    for (game::RopeLength* r : ropes) {
        EXPECT_NEAR(r->Lenght(), game::NetHealper::RaisedLength, 0.01f);
        EXPECT_EQ(r->RunningRoutineCount(), 0);
    }
    // The lowering that was broken off does not count: only the raising completes.
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(rig->GetTransform()->GetPosition().y, 6.0f, 1e-4f);
    EXPECT_NEAR(net->GetLocalScale().y, 1.0f, 1e-4f);

    // Lowered to the end: the net spreads and the move completes once.
    helper->MoveDown();
    world.StepSeconds(4.0f);
    EXPECT_EQ(completed, 2);
    EXPECT_NEAR(rig->GetTransform()->GetLocalPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(net->GetLocalScale().x, 1.4f, 1e-4f);
    EXPECT_NEAR(ropes[1]->Lenght(), game::NetHealper::LoweredLength, 0.01f);
}

} // namespace
