// The event relays between targets and props: delays, counters, selectors,
// the tilt check, the countdown and the wall that breaks group by group.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Text.h"
#include "game/mechanics/relays/ActionDelay.h"
#include "game/mechanics/relays/AllBlocks.h"
#include "game/mechanics/relays/ChangeAction.h"
#include "game/mechanics/relays/CheackRotationAction.h"
#include "game/mechanics/relays/CheckAction.h"
#include "game/mechanics/relays/ConsecutiveEvents.h"
#include "game/mechanics/relays/Timer.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;

// Fills `lists` with n event lists, each adding its index to `raised` when invoked.
void Lists(std::vector<eng::EventList<>>& lists, int n, std::vector<int>& raised) {
    lists.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        lists[size_t(i)].AddListener([&raised, i] { raised.push_back(i); });
}

TEST(Relays, CountersAndSelectorsRaiseTheirLists) {
    eng::test::TestWorld world;
    // CheckAction: the third call raises, the fourth only counts on.
    auto* check = GameObject::Create("Check")->AddComponent<game::CheckAction>();
    check->countActionCom = 3;
    int coms = 0;
    check->OnCom.AddListener([&] { ++coms; });
    std::vector<int> comsAfter;
    for (int i = 0; i < 4; ++i) {
        check->ComAction();
        comsAfter.push_back(coms);
    }
    EXPECT_EQ(comsAfter, (std::vector<int>{0, 0, 1, 1}));

    // ConsecutiveEvents: nothing while completing is not allowed, then one list per call, then nothing.
    std::vector<int> raised;
    auto* consecutive = GameObject::Create("Consecutive")->AddComponent<game::ConsecutiveEvents>();
    Lists(consecutive->eventLists, 2, raised);
    consecutive->SetCanComplite(false);
    consecutive->CompliteEvent();
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(consecutive->CurrentIndex(), 0);
    consecutive->SetCanComplite(true);
    for (int i = 0; i < 3; ++i)
        consecutive->CompliteEvent();
    EXPECT_EQ(raised, (std::vector<int>{0, 1}));

    // ChangeAction over three lists.
    raised.clear();
    GameObject* go = GameObject::Create("Selector");
    go->SetActive(false);
    auto* selector = go->AddComponent<game::ChangeAction>();
    Lists(selector->actions, 3, raised);
    go->SetActive(true);
    world.StepFrames(1);
    selector->ChangeEvent(2);
    selector->InvokeNext(); // from the last to the first
    selector->InvokeCurrAction();
    selector->AddId();
    selector->AddId();
    selector->AddId(); // stays at the last
    selector->InvokeCurrAction();
    selector->InvokeActionById(1);
    selector->InvokeActionById(3); // no such list: nothing
    selector->ChangeEvent(-1);
    selector->InvokeCurrAction();
    EXPECT_EQ(raised, (std::vector<int>{0, 0, 2, 1}));
    EXPECT_EQ(world.log.Count(eng::LogLevel::Error), 0);
}

TEST(Relays, ChangeActionWithoutListsReportsAndRaisesNothing) {
    eng::test::TestWorld world;
    GameObject* go = GameObject::Create("Selector");
    auto* selector = go->AddComponent<game::ChangeAction>();
    world.StepFrames(1);
    selector->InvokeNext();
    selector->InvokeCurrAction();
    ASSERT_EQ(world.log.Count(eng::LogLevel::Error), 1);
    EXPECT_NE(world.log.Entries().back().text.find("Selector/ChangeAction.actions"), std::string::npos);
}

TEST(Relays, ActionDelayWaitsGameTimeForEachCall) {
    eng::test::TestWorld world(0.1f);
    auto* delay = GameObject::Create("Delay")->AddComponent<game::ActionDelay>();
    int raised = 0;
    delay->action.AddListener([&] { ++raised; });
    delay->StartActionInDelay(0.45f);
    delay->StartActionInDelay(0.95f);
    world.StepFrames(4);
    EXPECT_EQ(raised, 0);
    world.StepFrames(1);
    EXPECT_EQ(raised, 1);
    world.StepFrames(5);
    EXPECT_EQ(raised, 2);
    // Run by another component, the wait does nothing once the helper is gone.
    auto* runner = GameObject::Create("Runner")->AddComponent<game::ActionDelay>();
    runner->StartCoroutine(delay->ActionInDelay(0.2f));
    eng::DestroyImmediate(delay->GetGameObject());
    world.StepFrames(4);
    EXPECT_EQ(raised, 2);
}

struct TiltCase {
    float tilt;  // degrees about the parent's right axis
    float trueX; // degrees
    const char* raised;
};

TEST(Relays, CheackRotationActionRoundsTheTiltHalfToEven) {
    const TiltCase cases[] = {
        {44.5f, 44.0f, "true"},    // 44.5 reads 44
        {45.5f, 46.0f, "true"},    // 45.5 reads 46
        {45.5f, 45.0f, ""},        // neither 45 nor 90 nor -45
        {90.0f, 0.0f, "false"},    // a quarter turn forward is always wrong
        {-90.0f, 0.0f, "false"},   // trueX - 90
        {180.0f, -90.0f, "false"}, // exactly 180 reads -180 = trueX - 90
        {180.0f, 180.0f, ""},
    };
    for (const TiltCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.tilt) + " against " + std::to_string(c.trueX));
        eng::test::TestWorld world;
        GameObject* lever = GameObject::Create("Lever");
        auto* check =
            GameObject::Create("Check", lever->GetTransform())->AddComponent<game::CheackRotationAction>();
        check->trueX = c.trueX;
        std::string raised;
        check->OnTrue.AddListener([&] { raised += "true"; });
        check->OnFalse.AddListener([&] { raised += "false"; });
        world.StepFrames(1);
        lever->GetTransform()->SetRotation(eng::Quat::AngleAxis(c.tilt, eng::Vec3::right));
        check->Cheack();
        EXPECT_EQ(raised, c.raised);
    }
}

TEST(Relays, TimerCountsDownInPhysicsStepsAndEndsOnce) {
    // Quarter-second frames and physics steps: the times are exact in binary.
    eng::test::TestWorld world(0.25f);
    eng::Time::SetFixedDeltaTime(0.25f);
    GameObject* go = GameObject::Create("Countdown");
    auto* label = GameObject::Create("Label", go->GetTransform())->AddComponent<eng::Text>();
    auto* timer = go->AddComponent<game::Timer>();
    timer->_startTime = 3.0f;
    timer->textTime = label;
    int over = 0;
    timer->OnTimerIsOver.AddListener([&] { ++over; });
    world.StepFrames(1);
    timer->StartTimer();
    // Whole numbers, halves to the even neighbour: 2.5 reads 2, 1.5 reads 2, 0.5 reads 0.
    std::string labels = label->GetText();
    std::vector<int> overAt;
    for (int step = 1; step <= 16; ++step) {
        world.StepFrames(1);
        labels += " " + label->GetText();
        overAt.push_back(over);
    }
    EXPECT_EQ(labels, "3 3 2 2 2 2 2 1 1 1 0 0 0 0 0 0 0");
    // Over once, at the first step that found no time left.
    EXPECT_EQ(overAt, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_FALSE(timer->IsRunning());
    // Started again without a restart, it is over at the next step.
    timer->StartTimer();
    world.StepFrames(1);
    EXPECT_EQ(over, 2);
    // Restarted, it counts the whole time again.
    timer->RestartTimer();
    world.StepFrames(8);
    EXPECT_EQ(over, 2);
    EXPECT_EQ(label->GetText(), "1");
}

TEST(Relays, AllBlocksBreaksGroupByGroupLeavingPooledEffects) {
    eng::test::TestWorld world(0.1f);
    GameObject* fx = GameObject::Create("Dust");
    fx->SetActive(false);
    auto* wall = GameObject::Create("Wall")->AddComponent<game::AllBlocks>();
    wall->fxPrefab = fx;
    std::vector<GameObject*> bricks;
    for (int g = 0; g < 2; ++g) {
        game::Blocks group;
        for (int i = 0; i < 2; ++i) {
            bricks.push_back(GameObject::Create("Brick", wall->GetTransform()));
            bricks.back()->GetTransform()->SetPosition({float(i), float(g), 0});
            group.objs.emplace_back(bricks.back());
        }
        wall->objs.push_back(group);
    }
    int ended = 0;
    wall->OnEndedObj.AddListener([&] { ++ended; });
    eng::ObjectPool& pool = eng::ObjectPool::Current();

    wall->DestoryObj();
    EXPECT_FALSE(bricks[0]->ActiveSelf());
    EXPECT_FALSE(bricks[1]->ActiveSelf());
    EXPECT_TRUE(bricks[2]->ActiveSelf());
    EXPECT_EQ(pool.SpawnedCount(fx), 2);
    EXPECT_EQ(ended, 0);
    wall->DestoryObj();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(bricks[3]->ActiveSelf());
    world.StepSeconds(2.05f);
    EXPECT_EQ(pool.SpawnedCount(fx), 0); // back in the pool 2 s later
    wall->DestoryObj();                  // nothing left
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(wall->id, 3);
}

} // namespace
