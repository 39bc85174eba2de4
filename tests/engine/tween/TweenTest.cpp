/*
 * Covers the life of a single tween: when it first advances, how delay, loops and relative ends
 * shape its value, which callbacks run in which order, and how it ends. Most tests animate a plain
 * float with linear ease in 0.1 s frames, so the expected value follows from the elapsed time.
 * Callbacks append names to a shared list, which shows their order. Several tests create or kill
 * tweens from inside Update, LateUpdate, a module hook or a tween callback, because the place
 * decides whether a tween still advances in that frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldModule.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// Runs a function in the Update or LateUpdate phase of the next frame.
class Hook : public Component {
public:
    std::function<void()> onUpdate, onLateUpdate;
    void Update() override {
        // The slot is emptied before the call, so the function runs once and may put a new one in
        // the slot without losing it.
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
    void LateUpdate() override {
        if (auto f = std::exchange(onLateUpdate, nullptr)) f();
    }
};

// A float with its own tween. The getter and setter hold the address of this object, so it must
// stay in place and outlive the running tween.
struct Value {
    float x = 0.0f;
    Tween To(float end, float duration) {
        return Tweens::To([this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
};

class TweenTest : public ::testing::Test {
protected:
    test::TestWorld world{0.1f};
    Value v;
    std::vector<std::string> calls;
    // Returns a callback that appends the given name. The name is captured by copy, because the
    // callback runs long after this call has returned.
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

} // namespace

TEST_F(TweenTest, CreatedDuringUpdateAdvancesThatFrameButNotWhenCreatedAfterThePhase) {
    Value late;
    auto* hook = GameObject::Create("hook")->AddComponent<Hook>();
    world.StepFrames(1); // Start
    hook->onUpdate = [&] { v.To(1.0f, 1.0f); };
    hook->onLateUpdate = [&] { late.To(1.0f, 1.0f); };
    world.StepFrames(1);
    // The tween phase lies between Update and LateUpdate. The first tween is therefore there in
    // time for a 0.1 s step, while the second has missed the phase and still stands at 0.
    EXPECT_NEAR(v.x, 0.1f, 1e-5f);
    EXPECT_EQ(late.x, 0.0f);
    world.StepFrames(1);
    EXPECT_NEAR(late.x, 0.1f, 1e-5f);
}

TEST_F(TweenTest, TweenCreatedInsideTheTweenPhaseWaitsForTheNextFrame) {
    Value second;
    // The duration is exactly one frame, so the completion callback creates the second tween while
    // the manager is still advancing tweens.
    v.To(1.0f, 0.1f).OnComplete([&] { second.To(1.0f, 1.0f); });
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_EQ(second.x, 0.0f);
    world.StepFrames(1);
    EXPECT_NEAR(second.x, 0.1f, 1e-5f);
}

TEST_F(TweenTest, FirstTweenFromInsideAnotherModuleHookIsSafe) {
    // The tween manager joins the world lazily, here while the world walks its modules.
    struct Starter : WorldModule {
        Value* v;
        explicit Starter(Value* value)
            : WorldModule(ModuleRank::Ui)
            , v(value) {}
        void OnInput() override {
            // The check for 0 makes this happen once: by the next frame the tween has already
            // moved the value.
            if (v->x == 0.0f) v->To(1.0f, 1.0f);
        }
    };
    world.AddModule<Starter>(&v);
    world.StepFrames(2);
    // Two frames give 0.2, so a tween created in the input hook also advances in that same frame.
    EXPECT_NEAR(v.x, 0.2f, 1e-5f);
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroUnscaledOnesRun) {
    Value unscaled;
    v.To(1.0f, 1.0f);
    unscaled.To(1.0f, 1.0f).SetIgnoreTimeScale();
    Time::SetTimeScale(0.0f);
    world.StepFrames(3);
    // The scale is set through a static call and isn't tied to these tweens, so it is put back to
    // 1.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_NEAR(unscaled.x, 0.3f, 1e-5f);
}

TEST_F(TweenTest, OwnTimeScaleCanItselfBeTweened) {
    // 10 units in 10 s is 1 per second; at double speed a 0.1 s frame moves 0.2.
    Tween t = v.To(10.0f, 10.0f).SetTimeScale(2.0f);
    world.StepFrames(1);
    EXPECT_NEAR(v.x, 0.2f, 1e-5f);
    Tweens::TimeScale(t, 0.0f, 0.0f); // at once
    world.StepFrames(1);
    // With its own scale at 0 the tween no longer moves, although the world's time goes on.
    EXPECT_NEAR(v.x, 0.2f, 1e-5f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndDelayTakesStartValueLate) {
    // Built directly, because Value::To would replace the default ease with a linear one.
    Tweens::To([&] { return v.x; }, [&](float x) { v.x = x; }, 1.0f, 1.0f)
        .SetDelay(0.25f)
        .OnStart(Note("start"));
    world.StepFrames(1);
    v.x = 0.5f; // moved during the delay: the tween starts from here
    world.StepFrames(1);
    // Two frames are 0.2 s, still within the 0.25 s delay, so the start callback has not run.
    EXPECT_TRUE(calls.empty());
    world.StepFrames(5); // 0.45 s into the tween
    EXPECT_EQ(calls, std::vector<std::string>{"start"});
    // OutQuad is 1 - (1 - t)^2. At t = 0.45 that is 0.6975, applied to the remaining 0.5: about
    // 0.849.
    EXPECT_NEAR(v.x, 0.5f + 0.5f * (1.0f - 0.55f * 0.55f), 1e-4f);
}

TEST_F(TweenTest, NegativeDelayStartsPartWay) {
    v.To(1.0f, 1.0f).SetDelay(-0.5f);
    world.StepFrames(1);
    // The tween begins as if 0.5 s had already passed, and one frame adds 0.1.
    EXPECT_NEAR(v.x, 0.6f, 1e-5f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    v.x = 2.0f;
    v.To(3.0f, 0.5f).SetRelative();
    world.StepSeconds(1.0f);
    // 2 + 3 = 5; taken as an absolute end it would have stopped at 3.
    EXPECT_FLOAT_EQ(v.x, 5.0f);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndComesBack) {
    v.x = 1.0f;
    // From swaps the ends: the given 5 becomes the start and the current 1 the end.
    v.To(5.0f, 1.0f).From();
    EXPECT_FLOAT_EQ(v.x, 5.0f); // at once
    world.StepSeconds(0.5f);
    EXPECT_NEAR(v.x, 3.0f, 1e-4f);
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(v.x, 1.0f);

    Value scale;
    scale.x = 1.0f;
    scale.To(0.2f, 0.2f).From(true); // from 1.2 back to its size
    EXPECT_FLOAT_EQ(scale.x, 1.2f);
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
}

TEST_F(TweenTest, LoopEndStates) {
    struct Case {
        int loops;
        LoopType type;
        float end;
        int steps;
    };
    // Restart ends at the end value. Yoyo ends at the start after an even number of loops and at
    // the end value after an odd one. Incremental adds the distance once per loop, so three loops
    // reach 3.
    const Case cases[] = {
        {2, LoopType::Restart, 1.0f, 2},     {2, LoopType::Yoyo, 0.0f, 2}, {3, LoopType::Yoyo, 1.0f, 3},
        {3, LoopType::Incremental, 3.0f, 3}, {1, LoopType::Yoyo, 1.0f, 1},
    };
    for (const Case& c : cases) {
        Value value;
        int steps = 0, completes = 0;
        value.To(1.0f, 0.5f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
        // 0.5 s per loop plus a margin, so the tween is finished before the value it writes to
        // goes out of scope.
        world.StepSeconds(0.5f * float(c.loops) + 0.3f);
        EXPECT_NEAR(value.x, c.end, 1e-5f) << c.loops << " loops of type " << int(c.type);
        // The step callback also runs for the last loop, while the completion callback runs once
        // for the whole tween.
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, YoyoRunsBackInTheSecondLoopAndEndlessLoopsNeverComplete) {
    Tween t = v.To(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
    world.StepSeconds(1.3f);
    // 1.3 s is 0.3 s into the way back: 1 - 0.3 = 0.7.
    EXPECT_NEAR(v.x, 0.7f, 1e-4f);
    world.StepSeconds(10.0f);
    t.Complete(); // no end to jump to
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(calls.empty());
    // Endless loops have no total length, which is reported as -1.
    EXPECT_EQ(t.Duration(), -1.0f);
}

TEST_F(TweenTest, KillAndCompleteCallbacks) {
    struct Case {
        std::function<void(Tween&)> act;
        std::vector<std::string> calls;
        float value;
    };
    // A plain kill leaves the value where it is and reports only the kill. Complete and Kill(true)
    // both jump to the end first, with one last update, and then run the same callbacks in the
    // same order.
    const Case cases[] = {
        {[](Tween& t) { t.Kill(); }, {"kill"}, 0.2f},
        {[](Tween& t) { t.Kill(true); }, {"update", "step", "complete", "kill"}, 1.0f},
        {[](Tween& t) { t.Complete(); }, {"update", "step", "complete", "kill"}, 1.0f},
    };
    for (const Case& c : cases) {
        calls.clear();
        // The tween takes its start from the current value, so what the previous case left behind
        // must be cleared.
        v.x = 0.0f;
        Tween t =
            v.To(1.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill")).OnStepComplete(Note("step"));
        world.StepFrames(2);
        // Attached only after the two frames, so the list shows just the update caused by the
        // action itself.
        t.OnUpdate(Note("update"));
        c.act(t);
        EXPECT_EQ(calls, c.calls);
        EXPECT_NEAR(v.x, c.value, 1e-5f);
        EXPECT_FALSE(t.IsActive());
        world.StepFrames(2); // nothing more happens
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(TweenTest, NaturalEndCallsCompleteThenKill) {
    v.To(1.0f, 0.2f).OnStart(Note("start")).OnComplete(Note("complete")).OnKill(Note("kill"));
    world.StepSeconds(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    Value a, b, c;
    // The handles are declared before the callback that uses them. It captures them by reference
    // and so sees the tween assigned to tb further down.
    Tween tb, tc;
    a.To(1.0f, 1.0f).OnUpdate([&] {
        tb.Kill();             // a later tween, this very frame
        Tweens::KillAll();     // everything, this one included
        tc = c.To(1.0f, 1.0f); // and a new one
    });
    tb = b.To(1.0f, 1.0f).OnKill(Note("b killed"));
    world.StepFrames(3);
    // One step of 0.1 and then nothing: the tween was killed from inside its own update.
    EXPECT_NEAR(a.x, 0.1f, 1e-5f);
    EXPECT_EQ(b.x, 0.0f);
    // The kill is reported once, although KillAll follows directly after the single kill.
    EXPECT_EQ(calls, std::vector<std::string>{"b killed"});
    EXPECT_NEAR(c.x, 0.2f, 1e-5f); // created during the phase of frame 1
    EXPECT_EQ(Tweens::ActiveCount(), 1);

    Tween self;
    // The callback refers to self, which holds the finished handle by the time the first update
    // runs.
    self = v.To(1.0f, 1.0f).OnUpdate([&] { self.Complete(); }).OnComplete(Note("self complete"));
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_EQ(calls.back(), "self complete");
}

TEST_F(TweenTest, ZeroDurationCompletesWhenCreated) {
    v.To(4.0f, 0.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
    EXPECT_FLOAT_EQ(v.x, 4.0f);
    // Both callbacks are attached after To has returned, yet both have run here without a single
    // frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));

    // A delay set afterwards puts it back to wait.
    Value delayed;
    delayed.x = 1.0f;
    delayed.To(4.0f, 0.0f).SetDelay(0.25f).OnComplete(Note("delayed"));
    EXPECT_FLOAT_EQ(delayed.x, 1.0f);
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(delayed.x, 1.0f);
    // The third frame brings the elapsed time to 0.3 s, past the 0.25 s delay.
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(delayed.x, 4.0f);
    EXPECT_EQ(calls.back(), "delayed");

    // Settings that change the end state apply at once.
    Value relative;
    relative.x = 1.0f;
    relative.To(2.0f, 0.0f).SetRelative();
    EXPECT_FLOAT_EQ(relative.x, 3.0f);
}

TEST_F(TweenTest, PauseRestartAndBackwardsWithoutAutoKill) {
    // Without auto-kill the tween stays usable after its end, which the reversal and the restart
    // below depend on.
    Tween t = v.To(1.0f, 1.0f).SetAutoKill(false).OnComplete(Note("complete")).OnRewind(Note("rewind"));
    world.StepSeconds(0.3f);
    t.Pause();
    world.StepSeconds(0.5f);
    EXPECT_NEAR(v.x, 0.3f, 1e-4f);
    t.Play();
    world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    t.PlayBackwards();
    world.StepSeconds(0.4f);
    // Going back 0.4 s from the end leaves 0.6. The pause of 0.5 s earlier had no effect on the
    // value.
    EXPECT_NEAR(v.x, 0.6f, 1e-4f);
    world.StepSeconds(1.0f);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    world.StepSeconds(1.1f);
    // Running backwards to the start reports a rewind; the jump to the start made by Restart adds
    // no second one.
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "rewind", "complete"}));
}

TEST_F(TweenTest, ControlByTargetAndId) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    Value va, vb;
    // The last argument ties the tween to an object; the id is a second, independent way to reach
    // it.
    Tweens::To([&] { return va.x; }, [&](float x) { va.x = x; }, 1.0f, 1.0f, a).SetId("door");
    Tweens::To([&] { return vb.x; }, [&](float x) { vb.x = x; }, 1.0f, 1.0f, b);
    world.StepFrames(1);
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::Pause("door"), 1);
    // A paused tween does not count as tweening unless the second argument asks to include it.
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(a, true));
    EXPECT_EQ(Tweens::Complete(b), 1);
    EXPECT_FLOAT_EQ(vb.x, 1.0f);
    // Passing true finishes the tween before killing it, even though it is paused, so the value
    // jumps to 1.
    EXPECT_EQ(Tweens::Kill(a, true), 1);
    EXPECT_FLOAT_EQ(va.x, 1.0f);
    EXPECT_EQ(Tweens::Kill(a), 0);
}

TEST_F(TweenTest, DestroyedTargetStopsItsTweensSilently) {
    auto* go = GameObject::Create("prop");
    bool touched = false;
    // Neither function uses the object, so only the target argument links the tween to its
    // lifetime.
    Tweens::To([] { return 0.0f; }, [&](float) { touched = true; }, 1.0f, 1.0f, go)
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    world.DestroyImmediate(go);
    world.StepFrames(2);
    EXPECT_FALSE(touched);
    // Unlike an explicit kill, the loss of the target does not even run the kill callback.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, VirtualTweensAndDelayedCalls) {
    std::vector<int> ints;
    Tweens::Int(0, 10, 0.5f, [&](int i) { ints.push_back(i); }).SetEase(Ease::Linear);
    Tweens::DelayedCall(0.3f, Note("call"));
    Tweens::DelayedCall(0.3f, Note("unscaled call"), true);
    Time::SetTimeScale(0.0f);
    world.StepSeconds(0.5f);
    // Only the call that ignores the time scale can count down its 0.3 s while scaled time stands
    // still.
    EXPECT_EQ(calls, std::vector<std::string>{"unscaled call"});
    Time::SetTimeScale(1.0f);
    world.StepSeconds(0.5f);
    EXPECT_EQ(calls.back(), "call");
    EXPECT_EQ(ints, (std::vector<int>{0, 2, 4, 6, 8, 10})); // the start once, then nothing while time stood
}

TEST_F(TweenTest, ThrowingSetterEndsOnlyItsOwnTween) {
    Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1.0f);
    v.To(1.0f, 1.0f);
    world.StepFrames(1);
    // The throwing tween comes first in the same frame, and this one still gets its step.
    EXPECT_NEAR(v.x, 0.1f, 1e-5f);
    EXPECT_EQ(world.log.Count(LogLevel::Exception), 1);
    // The exception is logged once and its tween is removed, which leaves only the other one.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}
