/*
 * Runs tweens on a Transform in a test world with fixed 0.05 s frames and reads the transform back
 * at chosen moments. Each test starts tweens on a child object, steps the world so that they
 * advance, then compares position, rotation or scale with values worked out by hand. The child
 * hangs under a parent moved away from the origin, so mixing up world and local space would show.
 * Waits for an end run slightly past the tween's length.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// Compares axis by axis, so a failure shows which component is off; eps limits each component, not
// the distance between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTweenTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the world is there before the two objects
    // are created.
    test::TestWorld world{0.05f};
    Transform* parent = GameObject::Create("parent")->GetTransform();
    Transform* t = GameObject::Create("mover", parent)->GetTransform();
    void SetUp() override { parent->SetLocalPosition({10, 0, 0}); }
};

} // namespace

TEST_F(TransformTweenTest, MovesInWorldAndLocalSpaceAndByAxis) {
    Tweens::Move(t, {12, 1, 0}, 1.0f).SetEase(Ease::Linear);
    world.StepSeconds(0.5f);
    // The mover starts at local 0, which is world x 10; halfway to world x 12 is 11.
    ExpectNear(t->GetPosition(), {11, 0.5f, 0});
    world.StepSeconds(0.6f);
    // World x 12 under a parent at x 10 is local x 2.
    ExpectNear(t->GetLocalPosition(), {2, 1, 0});

    // Two tweens on different values of one transform run side by side. The Y move must leave x at
    // the 2 reached before.
    Tweens::LocalMoveY(t, 3.0f, 0.5f);
    Tweens::ScaleX(t, 2.0f, 0.5f);
    world.StepSeconds(0.6f);
    ExpectNear(t->GetLocalPosition(), {2, 3, 0});
    ExpectNear(t->GetLocalScale(), {2, 1, 1});
}

TEST_F(TransformTweenTest, RotateModes) {
    // Fast: the short way from 350 to 10 passes 0; beyond 360: two full turns; local-axis add is relative.
    t->SetLocalEulerAngles({0, 350, 0});
    Tweens::LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(t->GetLocalEulerAngles().y, 0.0f, 1e-2f);
    world.StepSeconds(0.6f);
    EXPECT_NEAR(t->GetLocalEulerAngles().y, 10.0f, 1e-2f);

    t->SetLocalEulerAngles({0, 0, 0});
    Tweens::LocalRotate(t, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    world.StepSeconds(0.3f);
    // 0.3 of 720 degrees is 216. A short-way rotation would not turn at all, because 720 and 0 are
    // the same orientation.
    EXPECT_NEAR(t->GetLocalEulerAngles().y, 216.0f, 1e-2f);
    world.StepSeconds(0.8f);
    // Compares orientations rather than Euler angles, since a finished full turn may read as 0 or
    // as nearly 360.
    EXPECT_NEAR(Quat::Angle(t->GetLocalRotation(), Quat::identity), 0.0f, 1e-2f);

    t->SetLocalEulerAngles({0, 30, 0});
    Tweens::LocalRotate(t, {0, 90, 0}, 0.5f, RotateMode::LocalAxisAdd).SetLoops(2, LoopType::Incremental);
    world.StepSeconds(1.1f);
    // Each loop adds another 90 degrees to where the last one ended: 30, 120, 210.
    EXPECT_NEAR(t->GetLocalEulerAngles().y, 210.0f, 1e-2f);

    t->SetEulerAngles({0, 0, 0});
    Tweens::RotateQuaternion(t, Quat::Euler(0, 0, 90), 0.5f);
    world.StepSeconds(0.6f);
    EXPECT_NEAR(Quat::Angle(t->GetRotation(), Quat::Euler(0, 0, 90)), 0.0f, 1e-2f);
}

TEST_F(TransformTweenTest, RelativeRotationWithIncrementalLoopsKeepsAdding) {
    t->SetLocalEulerAngles({0, 0, 0});
    Tweens::LocalRotate(t, {0, 90, 0}, 0.5f)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    world.StepSeconds(1.25f);
    // 1.25 s is two and a half loops of 0.5 s: 90 + 90 + 45 = 225.
    EXPECT_NEAR(t->GetLocalEulerAngles().y, 225.0f, 1e-2f);
}

TEST_F(TransformTweenTest, ShakesAndPunchesEndWhereTheyStarted) {
    // A fixed seed makes the random shake the same on each run.
    Random::InitState(7);
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalEulerAngles({0, 45, 0});
    t->SetLocalScale({2, 2, 2});
    // The start values are read back from the transform, so rounding in the Euler conversion
    // doesn't count as drift.
    Vector3 pos = t->GetLocalPosition();
    Quaternion rot = t->GetLocalRotation();
    Vector3 scale = t->GetLocalScale();
    Vector3 farthest{0, 0, 0};

    // Keeps the largest offset over all updates, because a single sample could fall where the
    // shake crosses its centre. The callback refers to locals, and the tween is over before they
    // go out of scope.
    Tweens::ShakePosition(t, 0.5f, 0.4f).OnUpdate([&] {
        Vector3 d = t->GetLocalPosition() - pos;
        if (glm::length(d) > glm::length(farthest)) farthest = d;
    });
    Tweens::ShakeRotation(t, 0.35f, Vector3{20, 0, 0}, 20, 0, true).SetEase(Ease::OutBounce);
    Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.3f, 10, 1);
    world.StepFrames(2);
    EXPECT_GT(glm::length(t->GetLocalPosition() - pos), 0.0f);
    world.StepSeconds(0.6f);

    EXPECT_GT(glm::length(farthest), 0.05f);
    EXPECT_LE(glm::length(farthest), 0.4f + 1e-4f);
    // The tolerance is much tighter than the default: the end must restore the start value, not
    // just settle near it.
    ExpectNear(t->GetLocalPosition(), pos, 1e-6f);
    EXPECT_NEAR(Quat::Angle(t->GetLocalRotation(), rot), 0.0f, 1e-3f);
    ExpectNear(t->GetLocalScale(), scale, 1e-6f);
}

TEST_F(TransformTweenTest, OneAxisShakeStaysOnItsAxis) {
    Random::InitState(3);
    float maxX = 0.0f;
    Tweens::ShakePosition(t, 1.0f, Vector3{0.5f, 0, 0}, 10, 0).OnUpdate([&] {
        Vector3 p = t->GetLocalPosition();
        // An exact comparison works because the mover starts at local zero and these axes have no
        // strength.
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, 0.0f);
        maxX = std::max(maxX, std::abs(p.x));
    });
    world.StepSeconds(1.1f);
    // Shows that x really shook, to at least half its strength; otherwise a shake that did nothing
    // would pass the checks above.
    EXPECT_GT(maxX, 0.25f);
}

TEST_F(TransformTweenTest, KilledWithTheirTransformAndByIt) {
    Tweens::Move(t, {0, 5, 0}, 1.0f);
    Tweens::Scale(t, 3.0f, 1.0f);
    EXPECT_EQ(Tweens::TweensOf(t).size(), 2u);
    // Killing by transform reports how many tweens it ended, here the move and the scale.
    EXPECT_EQ(Tweens::Kill(t), 2);
    Tweens::Move(t, {0, 5, 0}, 1.0f);
    world.Destroy(t->GetGameObject());
    // Three frames are only 0.15 s, so the 1 s move can't have ended by itself; the destroyed
    // object must have taken it along.
    world.StepFrames(3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
