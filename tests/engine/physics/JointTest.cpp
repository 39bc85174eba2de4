/*
 * Steps small scenes through the physics world to show how a fixed joint locks two bodies
 * together, pins one to the world when no partner is set, and behaves when its object has no
 * Rigidbody. Every scene runs at least one step after its setup before the joint is judged or
 * pushed.
 */
#include "PhysicsFixture.h"

#include "engine/physics/FixedJoint.h"

namespace eng::test {

TEST_F(PhysicsTest, FixedJointHoldsTwoBodiesTogetherUntilDestroyed) {
    GameObject* hook = Box("hook", {0, 5, 0}, Vec3::one, true);
    Rigidbody* anchor = Body(hook);
    anchor->isKinematic = true;
    GameObject* load = Box("load", {0, 3.5f, 0}, Vec3::one, true);
    auto* joint = load->AddComponent<FixedJoint>();
    joint->connectedBody = anchor;
    world.StepFrames(1);
    EXPECT_TRUE(joint->IsHolding());

    // Fifty frames of 0.02 s make one second, and 0.04 * 50 takes the anchor 2 units along x,
    // while the load has to stay 1.5 below it.
    for (int i = 1; i <= 50; ++i) {
        anchor->MovePosition({0.04f * i, 5, 0}); // 2 units per second sideways
        world.StepFrames(1);
    }
    Vector3 offset = load->GetTransform()->GetPosition() - hook->GetTransform()->GetPosition();
    EXPECT_LT(glm::length(offset - Vector3(0, -1.5f, 0)), 0.05f);
    EXPECT_LT(Quat::Angle(load->GetTransform()->GetRotation(), Quat::identity), 2.0f);

    Destroy(joint);
    world.StepSeconds(0.5f);
    // Free fall at 9.81 covers about 1.2 units in 0.5 s, so a released load drops from 3.5 to
    // about 2.3.
    EXPECT_LT(load->GetTransform()->GetPosition().y, 2.5f);
}

TEST_F(PhysicsTest, FixedJointWithoutConnectedBodyHoldsToTheWorldAndTwoDynamicBodiesMoveAsOne) {
    GameObject* pinned = Box("pinned", {0, 2, 0}, Vec3::one, true);
    pinned->AddComponent<FixedJoint>();
    GameObject* a = Box("a", {5, 2, 0}, Vec3::one, true);
    GameObject* b = Box("b", {5, 3.5f, 0}, Vec3::one, true);
    Body(a)->useGravity = Body(b)->useGravity = false;
    b->AddComponent<FixedJoint>()->SetConnectedBody(Body(a));
    world.StepFrames(1);
    Body(a)->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    world.StepSeconds(1.0f);
    EXPECT_NEAR(pinned->GetTransform()->GetPosition().y, 2.0f, 0.02f);
    // The push spins the pair; they keep their distance and share the momentum.
    const Vector3 pa = a->GetTransform()->GetPosition(), pb = b->GetTransform()->GetPosition();
    EXPECT_NEAR(glm::length(pb - pa), 1.5f, 0.02f);
    // Only a is given the speed of 3, so with equal masses the centre of the pair moves at 1.5 and
    // reaches z = 1.5 after one second.
    EXPECT_NEAR((pa.z + pb.z) * 0.5f, 1.5f, 0.05f);
}

TEST_F(PhysicsTest, FixedJointNeedsABodyOfItsOwn) {
    GameObject* go = GameObject::Create("bare");
    go->AddComponent<FixedJoint>();
    world.StepFrames(3);
    EXPECT_TRUE(
        world.log.Has(LogLevel::Error, "FixedJoint on 'bare' needs an enabled Rigidbody on the same object"));
    // Three steps but one error: the missing body is reported once, not again on each step.
    EXPECT_EQ(world.log.Count(LogLevel::Error), 1);
    // Given one later, it holds.
    go->AddComponent<Rigidbody>();
    world.StepFrames(1);
    EXPECT_TRUE(go->GetComponent<FixedJoint>()->IsHolding());
}

} // namespace eng::test
