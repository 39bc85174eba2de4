/*
 * Drives coroutines frame by frame and checks when they resume, what stops them and how errors are
 * reported. The small routines at the top append words, often with the frame number, to a trace
 * that the caller owns. The tests start them on a Host component, step the world and compare the
 * whole trace, so a missing, extra or misplaced resume shows. Starting a routine runs it up to its
 * first wait, so an entry can exist before the first step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/Waits.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

class Host : public Component {};

using Trace = std::vector<std::string>;

// The pointer is copied into the coroutine's own frame, so the trace has to outlive the routine.
Routine Steps(Trace* t) {
    t->push_back("start");
    co_await NextFrame();
    t->push_back("f" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    t->push_back("f" + std::to_string(Time::frameCount()));
}

Routine Timed(Trace* t, float seconds, bool realtime) {
    if (realtime)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    t->push_back("done@" + std::to_string(Time::frameCount()));
}

// The second wait is reached with the flag still set, so the flag must go up and then down to get
// through both.
Routine Until(Trace* t, bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    t->push_back("until@" + std::to_string(Time::frameCount()));
    co_await WaitWhile([flag] { return *flag; });
    t->push_back("while@" + std::to_string(Time::frameCount()));
}

Routine Child(Trace* t) {
    t->push_back("child-in");
    co_await NextFrame();
    t->push_back("child-out");
}

// Awaits the child directly and not through StartCoroutine, so the child has no handle of its own
// and stops together with this routine.
Routine Parent(Trace* t) {
    t->push_back("parent-in");
    co_await Child(t);
    t->push_back("parent-out");
}

Routine Forever(Trace* t) {
    for (;;) {
        t->push_back("tick");
        co_await NextFrame();
    }
}

Routine WaitsFor(Trace* t, Coroutine other) {
    co_await other;
    t->push_back("other-ended@" + std::to_string(Time::frameCount()));
}

Routine StopsItself(Trace* t, Host* h) {
    t->push_back("before");
    // The stop comes while this body is still running. It can go on to the next wait, but is not
    // resumed from there.
    h->StopAllCoroutines();
    co_await NextFrame();
    t->push_back("after"); // never
}

Routine Throws(Trace* t) {
    t->push_back("throwing");
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}

Routine AtPhase(Trace* t, int which) {
    if (which == 0)
        co_await WaitForFixedUpdate();
    else
        co_await WaitForEndOfFrame();
    t->push_back(which == 0 ? "fixed" : "end");
}

class Routines : public ::testing::Test {
protected:
    test::TestWorld world;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    Trace t;
};

} // namespace

TEST_F(Routines, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
    host->StartCoroutine(Steps(&t));
    EXPECT_EQ(t, Trace{"start"});
    world.StepFrames(3);
    EXPECT_EQ(t, (Trace{"start", "f1", "f2"}));
    EXPECT_EQ(host->RunningRoutineCount(), 0);
}

TEST_F(Routines, TimedWaitsFollowTheirClock) {
    // 1/60 s frames: 0.1 s is reached on frame 6.
    struct Case {
        float seconds;
        bool realtime;
        float timeScale;
        int frames;
        Trace expected;
    };
    // At 60 frames a second 0.1 s takes 6 frames, and 12 at half speed. The realtime wait ignores
    // the scale, so it also ends on frame 6 with game time stopped.
    std::vector<Case> cases = {
        {0.1f, false, 1.0f, 10, {"done@6"}},
        {0.1f, false, 0.5f, 15, {"done@12"}},
        {0.1f, false, 0.0f, 60, {}}, // paused game time never gets there
        {0.1f, true, 0.0f, 10, {"done@6"}},
        {0.0f, false, 1.0f, 3, {"done@1"}}, // even a zero wait yields a frame
    };
    for (const Case& c : cases) {
        // A fresh world for each case starts the frame count again, which the expected frame
        // numbers depend on.
        test::TestWorld w;
        Host* h = GameObject::Create("h")->AddComponent<Host>();
        Trace tr;
        Time::SetTimeScale(c.timeScale);
        h->StartCoroutine(Timed(&tr, c.seconds, c.realtime));
        w.StepFrames(c.frames);
        EXPECT_EQ(tr, c.expected) << c.seconds << " s, realtime " << c.realtime << ", scale " << c.timeScale;
    }
}

TEST_F(Routines, ConditionsAreCheckedOncePerFrame) {
    bool flag = false;
    host->StartCoroutine(Until(&t, &flag));
    world.StepFrames(2);
    EXPECT_TRUE(t.empty());
    // Set after frame 2, so frame 3 sees it; cleared after frame 4, so frame 5 lets the second
    // wait go.
    flag = true;
    world.StepFrames(2);
    flag = false;
    world.StepFrames(1);
    EXPECT_EQ(t, (Trace{"until@3", "while@5"}));
}

TEST_F(Routines, FixedStepAndEndOfFrameWaits) {
    host->StartCoroutine(AtPhase(&t, 1));
    host->StartCoroutine(AtPhase(&t, 0));
    world.StepFrames(1); // 1/60 s < one 0.02 s fixed step: no fixed step yet
    EXPECT_EQ(t, Trace{"end"});
    // Two frames add up to 0.033 s, enough for one fixed step of 0.02 s.
    world.StepFrames(1);
    EXPECT_EQ(t, (Trace{"end", "fixed"}));
}

TEST_F(Routines, NestedRoutineRunsInsideItsParent) {
    host->StartCoroutine(Parent(&t));
    EXPECT_EQ(t, (Trace{"parent-in", "child-in"}));
    world.StepFrames(1);
    // The parent goes on in the same frame in which the child ends, without losing another one.
    EXPECT_EQ(t, (Trace{"parent-in", "child-in", "child-out", "parent-out"}));
    EXPECT_EQ(host->RunningRoutineCount(), 0);
}

TEST_F(Routines, StoppingNestedParentStopsTheChild) {
    Coroutine c = host->StartCoroutine(Parent(&t));
    host->StopCoroutine(c);
    world.StepFrames(3);
    EXPECT_EQ(t, (Trace{"parent-in", "child-in"}));
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(Routines, StopByHandleAllDeactivationAndDestruction) {
    struct Case {
        const char* name;
        std::function<void(Host*, Coroutine)> stop;
        // Expected count: one tick at the start, one in the first frame, and a third only where
        // the stop takes effect late.
        size_t ticks;
    };
    std::vector<Case> cases = {
        {"by handle", [](Host* h, Coroutine c) { h->StopCoroutine(c); }, 2},
        {"all", [](Host* h, Coroutine) { h->StopAllCoroutines(); }, 2},
        {"deactivating the object", [](Host* h, Coroutine) { h->GetGameObject()->SetActive(false); }, 2},
        {"deactivating a parent",
         [](Host* h, Coroutine) { h->GetTransform()->GetParent()->GetGameObject()->SetActive(false); }, 2},
        // Destroy lands at the end of the frame; the routine still runs in that frame.
        {"destroying the object", [](Host* h, Coroutine) { Destroy(h->GetGameObject()); }, 3},
    };
    for (const Case& c : cases) {
        test::TestWorld w;
        GameObject* parent = GameObject::Create("parent");
        Host* h = GameObject::Create("h", parent->GetTransform())->AddComponent<Host>();
        Trace tr;
        Coroutine co = h->StartCoroutine(Forever(&tr));
        w.StepFrames(1);
        c.stop(h, co);
        w.StepFrames(3);
        EXPECT_EQ(tr, Trace(c.ticks, "tick")) << c.name;
        EXPECT_FALSE(co.IsRunning()) << c.name;
    }
    // Disabling only the component keeps its routines (only the object's activity stops them).
    Coroutine co = host->StartCoroutine(Forever(&t));
    host->SetEnabled(false);
    world.StepFrames(1);
    EXPECT_TRUE(co.IsRunning());
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItEndsOrIsStopped) {
    Coroutine steps = host->StartCoroutine(Steps(&t));
    host->StartCoroutine(WaitsFor(&t, steps));
    world.StepFrames(3);
    // The waiter resumes in frame 2, the same frame in which the awaited routine ends.
    EXPECT_EQ(t, (Trace{"start", "f1", "f2", "other-ended@2"}));

    t.clear();
    Coroutine forever = host->StartCoroutine(Forever(&t));
    host->StartCoroutine(WaitsFor(&t, forever));
    world.StepFrames(1);
    host->StopCoroutine(forever);
    world.StepFrames(1);
    // The frame count goes on from 3: the second tick falls in frame 4, the stop follows it, and
    // the waiter wakes in frame 5.
    EXPECT_EQ(t, (Trace{"tick", "tick", "other-ended@5"}));
}

TEST_F(Routines, StopFromInsideAndErrors) {
    host->StartCoroutine(StopsItself(&t, host));
    world.StepFrames(2);
    EXPECT_EQ(t, Trace{"before"});
    EXPECT_EQ(host->RunningRoutineCount(), 0);

    t.clear();
    host->StartCoroutine(Throws(&t));
    world.StepFrames(2);
    EXPECT_TRUE(world.log.Has(LogLevel::Exception, "routine failed"));
    EXPECT_EQ(host->RunningRoutineCount(), 0);

    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    Coroutine refused = off->AddComponent<Host>()->StartCoroutine(Steps(&t));
    EXPECT_FALSE(refused);
    EXPECT_TRUE(world.log.Has(LogLevel::Error,
                              "Coroutine couldn't be started because the game object 'off' is inactive!"));
}

TEST_F(Routines, ResumeInTheOrderTheyStartedWaiting) {
    Host* a = GameObject::Create("a")->AddComponent<Host>();
    Trace order;
    // Trace and name are parameters, not captures: captures live in the lambda object, which may
    // be gone when a coroutine resumes, whereas parameters are copied into its frame.
    auto mark = [](Trace* tr, std::string name) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await NextFrame();
            tr->push_back(name);
        }
    };
    a->StartCoroutine(mark(&order, "first"));
    // The fixture's host was created before the other one, so the result shows that starting order
    // counts and not object age.
    host->StartCoroutine(mark(&order, "second"));
    world.StepFrames(2);
    EXPECT_EQ(order, (Trace{"first", "second", "first", "second"}));
}
