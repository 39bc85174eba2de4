/*
 * Casts rays at boxes whose place and size are known, so that hit point, normal, distance and
 * order can be worked out by hand. The scenes cover a rotated box, filtering by layer and by
 * trigger, and colliders that are children of a body. Static colliders are queried without any
 * step being run first.
 */
#include "PhysicsFixture.h"

namespace eng::test {

TEST_F(PhysicsTest, RayHitsARotatedBoxWithPointNormalAndDistance) {
    GameObject* box = Box("box", {1, 2, 3}, {2, 2, 2});
    const Quaternion r = Quat::Euler(20, 30, 40);
    box->GetTransform()->SetRotation(r);
    const Vector3 face = r * Vec3::up, along = r * Vec3::right;
    // The box is 2 units wide, so its top face lies 1 unit from the centre, and 0.3 along that
    // face stays within the half width of 1.
    const Vector3 target = Vector3(1, 2, 3) + face + along * 0.3f; // on the top face, off centre

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(target + face * 4.0f, -face, hit));
    EXPECT_LT(glm::length(hit.point - target), 1e-3f);
    EXPECT_LT(glm::length(hit.normal - face), 1e-3f);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_EQ(hit.collider, Col(box));
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Without a Rigidbody the hit's transform is that of the collider's own object; with one it is
    // the body's, as the cart below shows.
    EXPECT_EQ(hit.GetTransform(), box->GetTransform());

    // Too short, pointing away, or started inside: no hit.
    EXPECT_FALSE(Physics::Raycast(target + face * 4.0f, -face, 3.9f));
    EXPECT_FALSE(Physics::Raycast(target + face * 4.0f, face));
    EXPECT_FALSE(Physics::Raycast(Vector3(1, 2, 3), face));
}

TEST_F(PhysicsTest, RaycastFindsTheNearestOrAllWithLayerAndTriggerFilters) {
    GameObject* nearWall = Box("near", {0, 0, 5}, {4, 4, 1});
    GameObject* farWall = Box("far", {0, 0, 50}, {4, 4, 1});
    GameObject* glass = Trigger("glass", {0, 0, 2}, {4, 4, 0.2f});
    nearWall->SetLayer(3);
    const Ray ray({0, 0, 0}, {0, 0, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, Col(glass));
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, Physics::AllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider, Col(nearWall));
    // The wall is 1 thick and centred at z = 5, so its front is at 4.5. The far wall gives 50 -
    // 0.5 = 49.5 in the same way.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, ~(1 << 3), QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider, Col(farWall));
    EXPECT_NEAR(hit.distance, 49.5f, 1e-3f);

    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, Col(nearWall));
    // The setting outlives a single query, so it has to be on again before RaycastAll, which
    // counts the trigger among its three hits.
    Physics::SetQueriesHitTriggers(true);

    std::vector<RaycastHit> all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 3u);
    // Hits come nearest first, not in order of creation: the glass was made last, but its front is
    // at z = 1.9.
    EXPECT_EQ(all[0].collider, Col(glass));
    EXPECT_EQ(all[1].collider, Col(nearWall));
    EXPECT_EQ(all[2].collider, Col(farWall));
    EXPECT_EQ(Physics::RaycastAll(ray, 10.0f, 1 << 3).size(), 1u);
}

TEST_F(PhysicsTest, RaycastSeesObjectsMovedThisFrameAndPartsOfBodies) {
    GameObject* cart = GameObject::Create("cart");
    cart->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* flag = Box("flag", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
    flag->GetTransform()->SetParent(cart->GetTransform());
    flag->SetLayer(5);
    Box("hull", {0, 0, 0})->GetTransform()->SetParent(cart->GetTransform());
    world.StepFrames(1);

    cart->GetTransform()->SetPosition({10, 0, 0}); // no step in between
    RaycastHit hit;
    // The flag follows its parent to (10, 3, 0). No step has run since the move, so the query
    // itself has to take the new transforms into account.
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 3, -5), Vec3::forward, hit, Physics::Infinity, 1 << 5));
    EXPECT_EQ(hit.collider, Col(flag));
    EXPECT_EQ(hit.rigidbody, Body(cart));
    EXPECT_EQ(hit.GetTransform(), cart->GetTransform());
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 3, -5), Vec3::forward));
}

} // namespace eng::test
