/*
 * Builds a small rig of two jointed bodies and checks how the ragdoll component on its parent
 * controls it. The bodies are held still until Kill, then fall under physics while the joint keeps
 * them together. Hiding acts on the rig and leaves the component itself running.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/Ragdoll.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// The component sits on boss while the bodies live under the child rig, so the rig can be switched
// off without disabling the ragdoll.
class RagdollTest : public ::testing::Test {
protected:
    test::TestWorld world{0.02f};
    GameObject* boss = nullptr;
    Rigidbody* torso = nullptr;
    Rigidbody* arm = nullptr;
    Ragdoll* ragdoll = nullptr;

    void SetUp() override {
        world.BeginCreation();
        boss = GameObject::Create("boss");
        GameObject* rig = GameObject::Create("rig", boss->GetTransform());
        GameObject* t = GameObject::Create("torso", rig->GetTransform());
        GameObject* a = GameObject::Create("arm", rig->GetTransform());
        // Torso and arm start one unit apart at height 5. The fall test measures both the drop and
        // the distance against these positions.
        t->GetTransform()->SetPosition({0, 5, 0});
        a->GetTransform()->SetPosition({1, 5, 0});
        t->AddComponent<BoxCollider>();
        a->AddComponent<BoxCollider>();
        torso = t->AddComponent<Rigidbody>();
        arm = a->AddComponent<Rigidbody>();
        a->AddComponent<FixedJoint>()->connectedBody = Ref<Rigidbody>(torso);
        ragdoll = boss->AddComponent<Ragdoll>();
        // The rig is assigned after the component is added but before EndCreation, so the
        // hierarchy and this reference are complete when creation ends.
        ragdoll->rig = Ref<GameObject>(rig);
        world.EndCreation();
    }
};

} // namespace

TEST_F(RagdollTest, AnimatedUntilLimpThenFallsHeldTogether) {
    EXPECT_EQ(ragdoll->Bodies().size(), 2u);
    EXPECT_EQ(ragdoll->Joints().size(), 1u);
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(torso->GetTransform()->GetPosition().y, 5.0f); // kinematic: the animation holds it
    EXPECT_FALSE(ragdoll->IsLimp());

    ragdoll->Kill();
    world.StepSeconds(0.5f);
    EXPECT_TRUE(ragdoll->IsLimp());
    // Under gravity of about 9.8, half a second of free fall covers roughly 1.2 units, from 5 to
    // about 3.8, so 4.0 leaves some room.
    EXPECT_LT(torso->GetTransform()->GetPosition().y, 4.0f);
    float apart = glm::length(arm->GetTransform()->GetPosition() - torso->GetTransform()->GetPosition());
    // The joint should hold the starting distance of 1. The tolerance allows for small solver
    // errors.
    EXPECT_NEAR(apart, 1.0f, 0.05f);
}

TEST_F(RagdollTest, ShowsAndHidesTheRig) {
    ragdoll->Hide();
    EXPECT_FALSE(ragdoll->IsVisible());
    // The torso was not switched off itself; it is inactive because its parent rig is.
    EXPECT_FALSE(torso->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(ragdoll->IsActiveAndEnabled());
    ragdoll->SetVisible(true);
    EXPECT_TRUE(ragdoll->IsVisible());
}
