/*
 * Feeds frames of known length to a counter and checks the average it reports over its last
 * frames. Each test sets the range first, since that empties the slots; every step then fills one.
 */
#include <gtest/gtest.h>

#include "game/fps/FpsCounter.h"
#include "support/TestWorld.h"

using namespace game;
using eng::test::TestWorld;

namespace {

// The base world is constructed before the member's initialiser runs, so the object is created in
// a world that already exists.
struct CounterWorld : TestWorld {
    FpsCounter* counter = eng::GameObject::Create("Fps")->AddComponent<FpsCounter>();
};

} // namespace

// 0.02 s, 0.01 s and 0.04 s frames are 50, 100 and 25 frames per second.
TEST(FpsCounterTest, AverageFillsThenRollsOverTheLastFrames) {
    CounterWorld w;
    w.counter->SetFrameRange(4);
    w.Step(0.02f);
    EXPECT_EQ(w.counter->AverageFPS(), 12); // 50 / 4: empty slots count as 0
    w.Step(0.02f);
    w.Step(0.02f);
    w.Step(0.02f);
    EXPECT_EQ(w.counter->AverageFPS(), 50);
    w.Step(0.01f);
    w.Step(0.01f);
    EXPECT_EQ(w.counter->AverageFPS(), 75); // (50 + 50 + 100 + 100) / 4
    w.Step(0.04f);
    EXPECT_EQ(w.counter->AverageFPS(), 68); // (50 + 100 + 100 + 25) / 4, truncated
}

TEST(FpsCounterTest, ChangingTheRangeRestartsFromEmptySlots) {
    CounterWorld w;
    w.counter->SetFrameRange(2);
    for (int i = 0; i < 5; ++i)
        w.Step(0.01f);
    EXPECT_EQ(w.counter->AverageFPS(), 100);

    w.counter->SetFrameRange(5);
    w.Step(0.01f);
    // One frame at 100 over five slots gives 100 / 5 = 20, so nothing from before the change still
    // counts.
    EXPECT_EQ(w.counter->AverageFPS(), 20);

    w.counter->SetFrameRange(0); // taken as 1
    w.Step(0.02f);
    EXPECT_EQ(w.counter->FrameRange(), 1);
    EXPECT_EQ(w.counter->AverageFPS(), 50);
}

TEST(FpsCounterTest, ZeroLengthFrameGivesTheCappedRate) {
    CounterWorld w;
    w.counter->SetFrameRange(1);
    w.Step(0.0f);
    // A length of 0 has no finite rate, so a fixed cap stands in for it.
    EXPECT_EQ(w.counter->AverageFPS(), 1'000'000);
}
