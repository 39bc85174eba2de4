/*
 * Steps a test world three frames and expects frameCount 3.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

TEST(Smoke, WorldSteps) {
    eng::test::TestWorld w;
    w.StepFrames(3);
    EXPECT_EQ(w.GetClock().frameCount, 3);
}
