/*
 * Checks a camera rig that moves, turns and zooms according to its targets by stepping a small
 * test world through frames or seconds. The rotate tests build their own rig for each case and
 * measure its yaw, covering turning speed, angle bounds and waking after settling. The fixture
 * tests use a rig with a child camera and check zoom, centre, offset, timed removal of targets and
 * the pause. Many expectations depend on elapsed time, so step counts and tolerances belong
 * together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/player/CameraMoveController.h"
#include "support/TestWorld.h"

using eng::GameObject;
using eng::Vector3;
using game::CameraMoveController;

namespace {

class CameraTest : public testing::Test {
protected:
    void SetUp() override {
        GameObject* rig = GameObject::Create("CameraRig");
        cam = GameObject::Create("Camera", rig->GetTransform())->AddComponent<eng::Camera>();
        cam->fieldOfView = 60.0f;
        mover = rig->AddComponent<CameraMoveController>();
        world.StepFrames(1);
    }
    eng::Transform* Target(const Vector3& p) {
        eng::Transform* t = GameObject::Create("Target")->GetTransform();
        t->SetPosition(p);
        return t;
    }
    Vector3 RigPosition() const { return mover->GetTransform()->GetPosition(); }

    // Declared first and built before SetUp runs, so the world exists when the rig and camera are
    // created.
    eng::test::TestWorld world;
    eng::Camera* cam = nullptr;
    CameraMoveController* mover = nullptr;
};

// A rotate-mode rig whose yaw follows one target at (10, 0, 0), 90 degrees to the right.
CameraMoveController* YawRig(eng::Transform*& target) {
    // Both callers create a test world before calling this. The target is handed back so that a
    // case can move it later.
    GameObject* rig = GameObject::Create("Rig");
    GameObject::Create("Camera", rig->GetTransform())->AddComponent<eng::Camera>();
    auto* turner = rig->AddComponent<CameraMoveController>();
    turner->catchMode = CameraMoveController::CatchMode::Rotate;
    turner->useY = true;
    target = GameObject::Create("Target")->GetTransform();
    target->SetPosition({10, 0, 0});
    turner->AddTarget(target);
    return turner;
}

// Measures the angle from +z towards +x: forward (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float Yaw(const CameraMoveController& rig) {
    const Vector3 forward = rig.GetTransform()->Forward();
    return std::atan2(forward.x, forward.z) * eng::Mathf::Rad2Deg;
}

// Rotate mode turning towards a target on the right (goal: 90 degrees of yaw), yaw only.
struct TurnCase {
    const char* name;
    CameraMoveController::UpdateMode update;
    int frames;
    float minYaw, maxYaw; // the angle bounds of the y axis
    float yaw;            // expected, degrees
};

// At 50 degrees a second, three late frames turn 2.5 degrees and one fixed step turns 1. Thirty
// frames allow 25 degrees, so the bound of 5 stops the turn; 120 frames allow 100, so the goal of
// 90 does. In the last row 25 degrees of turning could not reach 120, so the lower bound itself
// must lift the yaw there.
TEST(CameraRotateMode, TurnsAtItsRateWithinTheAngleBoundsInItsUpdate) {
    using Mode = CameraMoveController::UpdateMode;
    // smoothTime 0.5: at most dt x 50 degrees a step; a frame is 1/60 s, a fixed step 0.02 s.
    const TurnCase cases[] = {
        {"late: one turn per frame", Mode::Late, 3, -180, 180, 3 * 50.0f / 60.0f},
        {"fixed: no step in the first frame", Mode::Fixed, 1, -180, 180, 0.0f},
        {"fixed: one turn per physics step", Mode::Fixed, 2, -180, 180, 0.02f * 50.0f},
        {"upper bound", Mode::Late, 30, -180, 5, 5.0f},
        {"the goal is not passed", Mode::Late, 120, -180, 180, 90.0f},
        {"lower bound above the goal wins", Mode::Late, 30, 120, 180, 120.0f},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TestWorld turnWorld;
        eng::Transform* target = nullptr;
        CameraMoveController* turner = YawRig(target);
        turner->updateMode = c.update;
        // x and z keep the full range, so only the bound on y can limit the turn.
        turner->minClamp = {-180, c.minYaw, -180};
        turner->maxClamp = {180, c.maxYaw, 180};
        turnWorld.StepFrames(c.frames);
        EXPECT_NEAR(Yaw(*turner), c.yaw, 0.01f);
        EXPECT_NEAR(turner->GetTransform()->Forward().y, 0.0f, 1e-5f); // the other axes keep their angles
    }
}

// A rig settled on its goal is turned again by whatever changes one of its inputs.
TEST(CameraRotateMode, ASettledRigTurnsAgainWhenAnInputChanges) {
    // Each change is a plain function pointer, so the lambdas cannot capture and get the rig and
    // target as arguments.
    struct Case {
        const char* name;
        void (*change)(CameraMoveController&, eng::Transform& target);
        float yaw; // expected after the change, degrees
    };
    const Case cases[] = {
        {"nothing changes", [](CameraMoveController&, eng::Transform&) {}, 90.0f},
        {"the target moves",
         [](CameraMoveController&, eng::Transform& t) {
             t.SetPosition({0, 0, 10});
         },
         0.0f},
        {"a bound tightens", [](CameraMoveController& c, eng::Transform&) { c.maxClamp.y = 30.0f; }, 30.0f},
        {"the rig is turned from outside",
         [](CameraMoveController& c, eng::Transform&) { c.GetTransform()->SetRotation(eng::Quat::identity); },
         90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TestWorld turnWorld;
        eng::Transform* target = nullptr;
        CameraMoveController* turner = YawRig(target);
        turner->minClamp = {-180, -180, -180};
        turner->maxClamp = {180, 180, 180};
        turnWorld.StepFrames(120); // settled on 90 degrees
        c.change(*turner, *target);
        // Another 120 frames allow about 100 degrees, enough for the longest turn here, the 90
        // between the two goals.
        turnWorld.StepFrames(120);
        EXPECT_NEAR(Yaw(*turner), c.yaw, 0.01f);
    }
}

// The goals fit 40 less 0.6 per unit of the widest axis, with a floor of 10. The third pair lies
// 3, 10 and 9 apart, so 10 counts and gives 34; 80 apart would give -8 and stops at 10.
TEST_F(CameraTest, ZoomGoalFollowsTheSpreadOfTheTargets) {
    struct Case {
        Vector3 a, b;
        float goal;
    };
    for (Case c : {Case{{0, 0, 0}, {25, 0, 0}, 25.0f}, Case{{0, 0, 0}, {0, 0, 0}, 40.0f},
                   Case{{0, 5, 0}, {3, -5, 9}, 34.0f}, Case{{-40, 0, 0}, {40, 0, 0}, 10.0f}}) {
        // The same rig serves all pairs, so targets of the previous pair would distort the spread.
        mover->ClearTargets();
        mover->AddTarget(Target(c.a));
        mover->AddTarget(Target(c.b));
        Vector3 centre;
        float spread = 0;
        ASSERT_TRUE(mover->TargetsCentre(centre, spread));
        EXPECT_FLOAT_EQ(mover->ZoomGoal(spread), c.goal);
    }
}

TEST_F(CameraTest, CentreOfSeveralTargetsHalvesTheFirstDepth) {
    mover->AddTarget(Target({0, 0, 8}));
    mover->AddTarget(Target({4, 2, 8}));
    Vector3 centre;
    float spread = 0;
    mover->TargetsCentre(centre, spread);
    // x and y are the middle of the two targets, but z is 4, half the depth of 8 that both share.
    // A single target, checked below, keeps its full depth.
    EXPECT_EQ(centre, Vector3(2, 1, 4));
    mover->ClearTargets();
    mover->AddTarget(Target({1, 2, 8}));
    mover->TargetsCentre(centre, spread);
    EXPECT_EQ(centre, Vector3(1, 2, 8));
}

TEST_F(CameraTest, WithoutTargetsTheRigHeadsForTheOffsetAndTheViewWidensToMinZoom) {
    mover->offset = {1, 2, -3};
    mover->useX = mover->useY = mover->useZ = true;
    // Four seconds let the movement and the zoom, which starts from 60, settle within the
    // tolerances.
    world.StepSeconds(4.0f);
    EXPECT_LT(eng::Vec3::Distance(RigPosition(), mover->offset), 1e-3f);
    EXPECT_NEAR(cam->fieldOfView, 40.0f, 0.5f);
}

TEST_F(CameraTest, AxisThatDoesNotFollowStaysAtTheOffset) {
    mover->offset = {1, 2, -3};
    mover->useY = true;
    mover->AddTarget(Target({10, 5, 0}));
    world.StepSeconds(4.0f);
    EXPECT_NEAR(RigPosition().x, 1.0f, 1e-3f);
    // Only y follows: the target's 5 plus the offset's 2 gives 7, while x and z ignore the target
    // and rest at 1 and -3.
    EXPECT_NEAR(RigPosition().y, 7.0f, 1e-3f);
    EXPECT_NEAR(RigPosition().z, -3.0f, 1e-3f);
}

TEST_F(CameraTest, DelayedRemovalStillRemovesATargetAddedAgain) {
    eng::Transform* t = Target({0, 0, 0});
    mover->AddTarget(t, 2.0f);
    // Neither clearing nor adding the target again without a time cancels the first timer: the
    // target is still listed at 1.9 seconds and gone by 2.1.
    mover->ClearTargets();
    mover->AddTarget(t);
    world.StepSeconds(1.9f);
    EXPECT_EQ(mover->targets.size(), 1u);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(mover->targets.empty());
}

TEST_F(CameraTest, ConcentrationHoldsAnEmptyCameraAfterTurningBackToRest) {
    mover->offset = {0, 0, 0};
    mover->useX = true;
    mover->GetTransform()->SetEulerAngles({0, 30, 0});
    mover->Concentration(0.5f);
    world.StepSeconds(0.6f);
    EXPECT_TRUE(mover->IsPaused());
    // Moved off its rest position with x following, so the rig would head back to 0 if the pause
    // did not hold it.
    mover->GetTransform()->SetPosition({5, 0, 0});
    world.StepSeconds(0.15f);
    EXPECT_EQ(RigPosition(), Vector3(5, 0, 0)); // held still while paused
    EXPECT_NEAR(cam->fieldOfView, 55.0f, 0.5f);
    // This reaches 0.95 seconds in all: the pause seen at 0.6 has ended, and the 30 degrees of yaw
    // are gone.
    world.StepSeconds(0.2f);
    EXPECT_FALSE(mover->IsPaused());
    EXPECT_LT(eng::Quat::Angle(mover->GetTransform()->GetLocalRotation(), eng::Quat::identity), 0.5f);
}

} // namespace
