// Cogwheels: one degree per frame and routine, the turning direction, and a
// stop that ends every routine.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/mechanics/props/Cogwheel.h"
#include "support/TestWorld.h"

namespace {

using game::Cogwheel;

// The wheel's turn about its own up axis so far, in degrees (-180 to 180).
float Turned(const Cogwheel* wheel) {
    const float y = wheel->GetTransform()->GetLocalEulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}

struct TurnCase {
    const char* name;
    bool clockwise;
    int starts;    // StartRotate calls
    float degrees; // after 10 frames
};

TEST(Cogwheel, TurnsOneDegreePerFrameAndRoutineUntilStopped) {
    const TurnCase cases[] = {
        {"clockwise", true, 1, 10.0f},
        {"counter-clockwise", false, 1, -10.0f},
        // Each start adds a routine; the newest tween of a frame sets the pose, so two routines turn no
        // faster than one while each tween lasts one frame.
        {"started twice", true, 2, 10.0f},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TestWorld world;
        auto* wheel = eng::GameObject::Create("Wheel")->AddComponent<Cogwheel>();
        wheel->clockwise = c.clockwise;
        wheel->progressSpeed = world.FrameDt(); // each 1-degree tween lasts one frame
        world.StepFrames(1);
        for (int i = 0; i < c.starts; ++i)
            wheel->StartRotate();
        EXPECT_TRUE(wheel->onWork);
        EXPECT_EQ(wheel->RunningRoutineCount(), c.starts);
        world.StepFrames(10);
        EXPECT_NEAR(Turned(wheel), c.degrees, 0.05f);

        wheel->StopRotate();
        EXPECT_FALSE(wheel->onWork);
        world.StepFrames(2);
        EXPECT_EQ(wheel->RunningRoutineCount(), 0);
        EXPECT_FALSE(eng::Tweens::IsTweening(wheel->GetTransform()));
        const float stoppedAt = Turned(wheel);
        world.StepFrames(10);
        EXPECT_FLOAT_EQ(Turned(wheel), stoppedAt);
    }
}

TEST(Cogwheel, SlowTweensOverlapAndFollowTheFrameRate) {
    // With a 1 s tween per step, 60 tweens are alive after a second and the wheel has turned far less
    // than 60 degrees: each frame's tween starts from where the others left the wheel.
    eng::test::TestWorld world;
    auto* wheel = eng::GameObject::Create("Wheel")->AddComponent<Cogwheel>();
    wheel->clockwise = true;
    wheel->progressSpeed = 1.0f;
    world.StepFrames(1);
    wheel->StartRotate();
    world.StepFrames(59);
    EXPECT_EQ(int(eng::Tweens::TweensOf(wheel->GetTransform()).size()), 60);
    EXPECT_GT(Turned(wheel), 0.0f);
    EXPECT_LT(Turned(wheel), 60.0f);
}

} // namespace
