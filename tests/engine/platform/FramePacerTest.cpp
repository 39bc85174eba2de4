#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using namespace eng;
using namespace std::chrono;

TEST(FramePacer, KeepsTheCadenceWithoutCatchingUpAfterAStall) {
    FramePacer pacer;
    const auto t0 = FramePacer::Clock::time_point{} + seconds(100);
    const auto frame = duration_cast<FramePacer::Clock::duration>(duration<double>(1.0 / 50));
    pacer.Start(t0);
    // Quick frames wait for the next slot: 20 ms apart at 50 fps.
    EXPECT_EQ(pacer.NextFrameStart(t0 + milliseconds(3), 50), t0 + frame);
    EXPECT_EQ(pacer.NextFrameStart(t0 + frame + milliseconds(5), 50), t0 + 2 * frame);
    // A slightly late frame starts the next one at once and keeps the schedule.
    EXPECT_EQ(pacer.NextFrameStart(t0 + 3 * frame + milliseconds(4), 50), t0 + 3 * frame + milliseconds(4));
    EXPECT_EQ(pacer.NextFrameStart(t0 + 3 * frame + milliseconds(6), 50), t0 + 4 * frame);
    // After a long stall the schedule starts over from now: no burst of frames.
    auto late = t0 + seconds(2);
    EXPECT_EQ(pacer.NextFrameStart(late, 50), late);
    EXPECT_EQ(pacer.NextFrameStart(late + milliseconds(1), 50), late + frame);
    // Uncapped: never waits.
    EXPECT_EQ(pacer.NextFrameStart(late + milliseconds(2), 0), late + milliseconds(2));
}
