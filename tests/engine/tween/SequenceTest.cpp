/*
 * Builds sequences out of linear tweens on two floats, steps them in frames of 0.1 s and compares
 * the floats and a list of callback names with the planned timeline. Linear easing keeps the
 * expected values simple to compute. The tweens read and write the fixture's own floats, so the
 * tests see directly what a sequence did to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    test::TestWorld world{0.1f};
    float a = 0.0f, b = 0.0f;
    std::vector<std::string> calls;

    Tween TweenA(float end, float duration) {
        return Tweens::To([this] { return a; }, [this](float x) { a = x; }, end, duration)
            .SetEase(Ease::Linear);
    }
    Tween TweenB(float end, float duration) {
        return Tweens::To([this] { return b; }, [this](float x) { b = x; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Returns a callback that records its name, so one list shows both which callbacks ran and in
    // what order.
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

} // namespace

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacks) {
    // a: 0..1 over [0, 1]; b joins it over [0, 0.5]; interval to 1.5; a to 3 over [1.5, 2.5];
    // b inserted at 2.0 to 5 over [2.0, 2.5]; callbacks at 1.0 and at the end.
    Sequence s = Sequence::Create()
                     .Append(TweenA(1.0f, 1.0f))
                     .Join(TweenB(2.0f, 0.5f))
                     .AppendCallback(Note("after first"))
                     .AppendInterval(0.5f)
                     .Append(TweenA(3.0f, 1.0f))
                     .Insert(2.0f, TweenB(5.0f, 0.5f))
                     .AppendCallback(Note("end"))
                     .OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    // Joined tweens share a start time: after 0.3 s a is at 0.3 and b at 2 * 0.3 / 0.5 = 1.2.
    world.StepSeconds(0.3f);
    EXPECT_NEAR(a, 0.3f, 1e-4f);
    EXPECT_NEAR(b, 1.2f, 1e-4f);
    world.StepSeconds(0.8f); // 1.1
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"after first"});
    world.StepSeconds(0.5f); // 1.6: the second move of a starts from where the first ended
    // 0.1 s into a move from 1 to 3 over one second: 1 + 2 * 0.1. The start value is read when the
    // move begins, since a was still 0 when the tween was built.
    EXPECT_NEAR(a, 1.2f, 1e-3f);
    world.StepSeconds(0.6f); // 2.2
    EXPECT_NEAR(b, 2.0f + 3.0f * 0.4f, 1e-3f);
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(a, 3.0f);
    EXPECT_FLOAT_EQ(b, 5.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"after first", "end", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedDelaysShiftAlongTheTimelineAndPrependMovesTheRest) {
    Sequence s = Sequence::Create().Append(TweenA(1.0f, 1.0f).SetDelay(0.5f)).Prepend(TweenB(1.0f, 0.5f));
    // 0.5 for b, 0.5 of delay and 1.0 for a, which therefore moves between 1.0 and 2.0.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(a, 0.0f);
    world.StepSeconds(1.0f); // 1.5: half of a
    EXPECT_NEAR(a, 0.5f, 1e-3f);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackAndRestartRewindsIt) {
    Sequence yoyo =
        Sequence::Create().Append(TweenA(1.0f, 1.0f)).Append(TweenB(1.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    world.StepSeconds(2.5f); // back half-way through b
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    // 4.5 s in all, past the end at 4.0, with both values back at their start.
    world.StepSeconds(2.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(yoyo.IsActive());

    int starts = 0;
    Sequence restart = Sequence::Create()
                           .AppendCallback([&] { ++starts; })
                           .Append(TweenA(1.0f, 1.0f))
                           .SetLoops(3, LoopType::Restart);
    world.StepSeconds(1.5f);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    // The callback sits at time 0 and so fires once per loop; the second loop began at 1.0.
    EXPECT_EQ(starts, 2);
    world.StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_EQ(starts, 3);
    EXPECT_FALSE(restart.IsActive());
}

TEST_F(SequenceTest, KillWithCompleteRunsEveryRemainingStepAndKillsTheChildren) {
    Tween child = TweenB(2.0f, 1.0f).OnKill(Note("child killed"));
    Sequence s = Sequence::Create()
                     .Append(TweenA(1.0f, 1.0f))
                     .AppendCallback(Note("middle"))
                     .Append(child)
                     .OnComplete(Note("complete"));
    world.StepSeconds(0.2f);
    child.Kill(); // children follow their sequence
    EXPECT_TRUE(child.IsActive());
    // Completing plays what is left in timeline order, and the children are killed after the
    // sequence's own completion callback.
    s.Kill(true);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"middle", "complete", "child killed"}));
    EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, AddingAfterTheFirstRunIsRefused) {
    Sequence s = Sequence::Create().Append(TweenA(1.0f, 1.0f));
    world.StepFrames(1);
    Tween late = TweenB(1.0f, 1.0f);
    // The refused tween is not taken over and keeps its own clock, so one frame of 0.1 s moves b
    // by 0.1.
    s.Append(late);
    EXPECT_TRUE(
        world.log.Has(LogLevel::Error, "Sequence: tweens must be added before the sequence first runs"));
    world.StepFrames(1);
    EXPECT_NEAR(b, 0.1f, 1e-4f); // still runs on its own
}
