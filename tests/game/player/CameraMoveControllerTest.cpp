#include <gtest/gtest.h>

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

    eng::test::TestWorld world;
    eng::Camera* cam = nullptr;
    CameraMoveController* mover = nullptr;
};

TEST_F(CameraTest, ZoomGoalFollowsTheSpreadOfTheTargets) {
    struct Case {
        Vector3 a, b;
        float goal;
    };
    for (Case c : {Case{{0, 0, 0}, {25, 0, 0}, 25.0f}, Case{{0, 0, 0}, {0, 0, 0}, 40.0f},
                   Case{{0, 5, 0}, {3, -5, 9}, 34.0f}, Case{{-40, 0, 0}, {40, 0, 0}, 10.0f}}) {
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
    EXPECT_EQ(centre, Vector3(2, 1, 4));
    mover->ClearTargets();
    mover->AddTarget(Target({1, 2, 8}));
    mover->TargetsCentre(centre, spread);
    EXPECT_EQ(centre, Vector3(1, 2, 8));
}

TEST_F(CameraTest, WithoutTargetsTheRigHeadsForTheOffsetAndTheViewWidensToMinZoom) {
    mover->offset = {1, 2, -3};
    mover->useX = mover->useY = mover->useZ = true;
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
    EXPECT_NEAR(RigPosition().y, 7.0f, 1e-3f);
    EXPECT_NEAR(RigPosition().z, -3.0f, 1e-3f);
}

TEST_F(CameraTest, DelayedRemovalStillRemovesATargetAddedAgain) {
    eng::Transform* t = Target({0, 0, 0});
    mover->AddTarget(t, 2.0f);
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
    mover->GetTransform()->SetPosition({5, 0, 0});
    world.StepSeconds(0.15f);
    EXPECT_EQ(RigPosition(), Vector3(5, 0, 0)); // held still while paused
    EXPECT_NEAR(cam->fieldOfView, 55.0f, 0.5f);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(mover->IsPaused());
    EXPECT_LT(eng::Quat::Angle(mover->GetTransform()->GetLocalRotation(), eng::Quat::identity), 0.5f);
}

} // namespace
