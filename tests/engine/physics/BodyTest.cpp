/*
 * Runs small physics scenes in fixed steps and compares the outcome with hand-worked numbers:
 * resting heights, velocities after forces, teleports, kinematic motion, sleeping and changes of
 * collider. Fixture helpers create the objects, the world is stepped, and transforms, bodies and
 * contact logs are read afterwards. Edits to transforms, parents and collider fields are picked up
 * when the world steps, so the tests step before checking their effect. The expected values depend
 * on the step of 0.02 s.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace eng::test {

TEST_F(PhysicsTest, FallingBodyLandsOnStaticBoxAndRests) {
    // Centre at -0.5 and height 1 put the top face at y = 0, so a resting body's expected height
    // is simply the distance from its origin to its underside.
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = Box("crate", {0, 3, 0}, Vec3::one, true);
    world.StepSeconds(3.0f);
    Vector3 p = crate->GetTransform()->GetPosition();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    EXPECT_LT(glm::length(Body(crate)->GetVelocity()), 0.05f);
    // The body and its transform must agree once the step is over.
    EXPECT_NEAR(Body(crate)->GetPosition().y, p.y, 1e-5f);
}

TEST_F(PhysicsTest, EveryShapeRestsAtItsHeight) {
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* sphere = Ball("sphere", {-6, 2, 0}, 0.75f);
    GameObject* capsule = GameObject::Create("capsule");
    capsule->GetTransform()->SetPosition({-2, 3, 0});
    capsule->AddComponent<CapsuleCollider>(); // radius 0.5, 2 end to end, upright
    capsule->AddComponent<Rigidbody>()->freezeRotation = true;
    GameObject* hull = GameObject::Create("hull");
    hull->GetTransform()->SetPosition({2, 2, 0});
    // A pyramid whose base lies at local y = 0, so its origin comes to rest on the ground itself
    // and not half a height above it.
    hull->AddComponent<MeshCollider>()->vertices = {
        {-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1.5f, 0}};
    hull->AddComponent<Rigidbody>();
    GameObject* scaled = Box("scaled", {6, 2, 0}, Vec3::one, true);
    // Scaled after the collider was added: the unit box becomes 3 high and must rest at 1.5, not
    // 0.5.
    scaled->GetTransform()->SetLocalScale({2, 3, 2});
    world.StepSeconds(3.0f);
    EXPECT_NEAR(sphere->GetTransform()->GetPosition().y, 0.75f, 0.02f);
    EXPECT_NEAR(capsule->GetTransform()->GetPosition().y, 1.0f, 0.02f);
    EXPECT_NEAR(hull->GetTransform()->GetPosition().y, 0.0f, 0.03f); // base on the ground, thin margin
    EXPECT_NEAR(scaled->GetTransform()->GetPosition().y, 1.5f, 0.02f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsExpected) {
    struct Case {
        ForceMode mode;
        float atOnce;    // velocity right after the call
        float afterStep; // after one 0.02 s step
    };
    // Mass 2, a push of 10 along x.
    const Case cases[] = {
        {ForceMode::Force, 0.0f, 0.1f},
        {ForceMode::Acceleration, 0.0f, 0.2f},
        {ForceMode::Impulse, 5.0f, 5.0f},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        GameObject* go = Ball("ball", {0, 0, 0});
        Rigidbody* rb = Body(go);
        rb->mass = 2.0f;
        rb->useGravity = false;
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(rb->GetVelocity().x, c.atOnce, 1e-4f) << int(c.mode);
        world.StepFrames(1);
        EXPECT_NEAR(rb->GetVelocity().x, c.afterStep, 1e-4f) << int(c.mode);
        // The spin is read without another step, so the two modes that would wait for one are
        // replaced by Impulse here.
        rb->AddTorque({0, 3, 0},
                      c.mode == ForceMode::VelocityChange ? ForceMode::VelocityChange : ForceMode::Impulse);
        EXPECT_GT(rb->GetAngularVelocity().y, 0.0f);
        // Removed at once, because the next case puts its ball in the same place and would
        // otherwise overlap this one.
        DestroyImmediate(go);
    }
    // Kinematic bodies ignore forces.
    Rigidbody* k = Body(Ball("k", {5, 0, 0}));
    k->isKinematic = true;
    k->AddForce({10, 0, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(k->GetVelocity(), Vec3::zero);
}

TEST_F(PhysicsTest, GravityDragAndKinematicSwitchShapeTheMotion) {
    EXPECT_EQ(Physics::GetGravity(), Vector3(0, -9.81f, 0));
    Rigidbody* floating = Body(Ball("floating", {0, 0, 0}));
    floating->useGravity = false;
    Rigidbody* falling = Body(Ball("falling", {5, 0, 0}));
    Rigidbody* dragged = Body(Ball("dragged", {10, 0, 0}));
    dragged->useGravity = false;
    dragged->drag = 5.0f;
    dragged->SetVelocity({10, 0, 0});
    world.StepFrames(10);
    EXPECT_EQ(floating->GetPosition(), Vec3::zero);
    // Ten steps make 0.2 s, so the speed is 9.81 * 0.2 = 1.962 downwards.
    EXPECT_NEAR(falling->GetVelocity().y, -9.81f * 0.2f, 1e-3f);
    // Drag scales the velocity by 1 - 5 * 0.02 = 0.9 per step; ten steps leave about 3.49 of 10.
    EXPECT_NEAR(dragged->GetVelocity().x, 10.0f * std::pow(0.9f, 10.0f), 1e-3f);

    // Kinematic and back: the body starts again from rest.
    falling->isKinematic = true;
    world.StepFrames(5);
    const float heldAt = falling->GetPosition().y;
    falling->isKinematic = false;
    // The speed of 1.962 from before the switch must not come back.
    EXPECT_EQ(falling->GetVelocity(), Vec3::zero);
    world.StepFrames(1);
    // Velocity is updated before position, so a single step from rest already moves the body by
    // 9.81 * 0.02 * 0.02, about 0.004.
    EXPECT_NEAR(falling->GetPosition().y, heldAt - 9.81f * 0.02f * 0.02f, 1e-4f);

    Physics::SetGravity({0, 0, 0});
    falling->SetVelocity(Vec3::zero);
    world.StepFrames(5);
    EXPECT_EQ(falling->GetVelocity(), Vec3::zero);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsADynamicBodyKeepingItsVelocity) {
    Rigidbody* rb = Body(Ball("ball", {0, 0, 0}));
    rb->useGravity = false;
    rb->SetVelocity({1, 0, 0});
    world.StepFrames(1);
    rb->GetTransform()->SetPosition({0, 10, 0});
    world.StepFrames(1);
    // The new position replaces the 0.02 gained in the first step; the kept velocity then adds
    // 0.02 from the new place. A body that ignored the change would be at 0.04.
    EXPECT_NEAR(rb->GetPosition().x, 0.02f, 1e-5f);
    EXPECT_NEAR(rb->GetPosition().y, 10.0f, 1e-5f);
    EXPECT_NEAR(rb->GetVelocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsAMovingParentAndCarriesWhatRestsOnIt) {
    GameObject* lift = GameObject::Create("lift");
    GameObject* platform = Box("platform", {0, 0, 0}, {4, 0.5f, 4}, true);
    Body(platform)->isKinematic = true;
    platform->GetTransform()->SetParent(lift->GetTransform());
    // The platform's top is at 0.25, so the crate belongs at 0.75; it starts 0.01 above that and
    // settles during the first half second.
    GameObject* crate = Box("crate", {0, 0.76f, 0}, Vec3::one, true);
    world.StepSeconds(0.5f);
    for (int i = 0; i < 50; ++i) {
        lift->GetTransform()->Translate({0, 0.02f, 0}); // 1 unit per second
        world.StepFrames(1);
    }
    // The platform itself is not touched: 50 moves of 0.02 on its parent bring the body to 1.0,
    // and the crate to 1 + 0.25 + 0.5 = 1.75.
    EXPECT_NEAR(Body(platform)->GetPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(crate->GetTransform()->GetPosition().y, 1.75f, 0.05f);
    EXPECT_NEAR(Body(crate)->GetVelocity().y, 1.0f, 0.2f);
}

TEST_F(PhysicsTest, KinematicMovePositionGlidesAndPushes) {
    GameObject* pusher = Box("pusher", {0, 0, 0}, Vec3::one, true);
    Rigidbody* k = Body(pusher);
    k->isKinematic = true;
    GameObject* ball = Ball("ball", {1.5f, 0, 0}, 0.5f);
    Body(ball)->useGravity = false;
    auto* log = ball->AddComponent<ContactLog>();
    world.StepFrames(1);
    for (int i = 1; i <= 20; ++i) {
        // Sets a target that the next step carries out, which is why the transform is checked both
        // before and after stepping. Moving 0.1 in 0.02 s amounts to 5 units per second.
        k->MovePosition({0.1f * i, 0, 0});
        EXPECT_NEAR(pusher->GetTransform()->GetPosition().x, 0.1f * (i - 1), 1e-5f); // not before the step
        world.StepFrames(1);
        EXPECT_NEAR(pusher->GetTransform()->GetPosition().x, 0.1f * i, 1e-5f);
    }
    EXPECT_EQ(log->Count("CollisionEnter:pusher"), 1);
    // The pusher ends at 2.0 with its face at 2.5, so a ball whose centre is beyond that has been
    // pushed along and not passed through.
    EXPECT_GT(ball->GetTransform()->GetPosition().x, 2.5f);
    EXPECT_GT(Body(ball)->GetVelocity().x, 2.0f);
}

TEST_F(PhysicsTest, BodyMadeOfChildCollidersRestsOnAllOfThem) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* table = GameObject::Create("table");
    table->GetTransform()->SetPosition({0, 3, 0});
    table->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        // Placed in world coordinates before parenting. The leg's underside is at 2.5 - 0.5 = 2.0,
        // 1 below the table's origin, so the table must rest at 1.0.
        GameObject* leg = Box("leg", {x, 2.5f, 0}, {0.2f, 1, 1});
        leg->GetTransform()->SetParent(table->GetTransform());
    }
    world.StepSeconds(3.0f);
    EXPECT_NEAR(table->GetTransform()->GetPosition().y, 1.0f, 0.03f);
    // If one of the legs were left out of the body, the table would tip over; the angle must stay
    // within 1 degree.
    EXPECT_NEAR(Quat::Angle(table->GetTransform()->GetRotation(), Quat::identity), 0.0f, 1.0f);
}

TEST_F(PhysicsTest, RestingContactsStayWhileBodiesSleep) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = Box("crate", {0, 0.5f, 0}, Vec3::one, true);
    auto* log = crate->AddComponent<ContactLog>();
    world.StepSeconds(4.0f);
    ASSERT_TRUE(Body(crate)->IsSleeping());
    log->lines.clear();
    world.StepFrames(5);
    // One stay per step and nothing else: falling asleep must neither end the contact nor begin it
    // anew.
    EXPECT_EQ(log->lines, std::vector<std::string>(5, "CollisionStay:ground"));
}

TEST_F(PhysicsTest, NonPositiveMassIsReportedOnce) {
    Rigidbody* rb = Body(Ball("heavy", {0, 0, 0}));
    rb->mass = 0.0f;
    // Several steps, so that an error repeated on each of them would push the count above 1.
    world.StepFrames(3);
    EXPECT_TRUE(world.log.Has(LogLevel::Error,
                              "Rigidbody on 'heavy' has a mass of 0 or less; give it a positive mass"));
    EXPECT_EQ(world.log.Count(LogLevel::Error), 1);
}

} // namespace eng::test

namespace eng::test {

TEST_F(PhysicsTest, MovingAStaticColliderWakesWhatRestsOnIt) {
    GameObject* shelf = Box("shelf", {0, -0.5f, 0}, {4, 1, 4});
    GameObject* crate = Box("crate", {0, 0.5f, 0}, Vec3::one, true);
    GameObject* zone = Trigger("zone", {10, 0, 0}, {2, 2, 2});
    auto* log = crate->AddComponent<ContactLog>();
    world.StepSeconds(4.0f);
    ASSERT_TRUE(Body(crate)->IsSleeping());

    // Checks that overlaps are still found for a sleeping body when it is the other object that
    // moves.
    zone->GetTransform()->SetPosition({0, 0.5f, 0}); // a trigger slid over the sleeping crate
    world.StepFrames(1);
    EXPECT_EQ(log->Count("TriggerEnter:zone"), 1);

    shelf->GetTransform()->SetPosition({0, -3, 0}); // the shelf drops away
    // Falling freely for 0.5 s covers about 1.2, taking the crate from 0.5 to about -0.7. A crate
    // left asleep would stay at 0.5.
    world.StepSeconds(0.5f);
    EXPECT_LT(crate->GetTransform()->GetPosition().y, -0.5f);
}

TEST_F(PhysicsTest, CollidersJoinTheBodyAboveThemAndChangeShapeAtTheNextStep) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* b = GameObject::Create("b");
    b->GetTransform()->SetPosition({5, 0.5f, 0});
    b->AddComponent<Rigidbody>();
    GameObject* part = Box("part", {0, 0.5f, 0});
    part->GetTransform()->SetParent(a->GetTransform());
    world.StepFrames(1);
    // The part has no body of its own and is attached to the one on its parent; the link follows
    // when the parent changes.
    EXPECT_EQ(Col(part)->GetAttachedRigidbody(), Body(a));

    part->GetTransform()->SetParent(b->GetTransform());
    part->GetTransform()->SetLocalPosition(Vec3::zero); // now b's only part, at b's place
    world.StepSeconds(1.0f);
    EXPECT_EQ(Col(part)->GetAttachedRigidbody(), Body(b));
    EXPECT_NEAR(b->GetTransform()->GetPosition().y, 0.5f, 0.02f);

    auto* box = part->GetComponent<BoxCollider>();
    box->size = {1, 2, 1};
    // The box now reaches 1 below its centre and overlaps the ground, so b has to be pushed up
    // from 0.5 to 1.0.
    world.StepSeconds(1.0f);
    EXPECT_NEAR(b->GetTransform()->GetPosition().y, 1.0f, 0.03f);

    auto* log = part->AddComponent<ContactLog>();
    box->isTrigger = true; // falls through, now touching the ground as a trigger
    world.StepFrames(3);
    // The old contact ends before the new one begins, and both happen although the two objects
    // never stop touching.
    EXPECT_EQ(log->lines.front(), "CollisionExit:ground");
    EXPECT_EQ(log->lines[1], "TriggerEnter:ground");
    // Three steps of falling cover about 0.02, enough to show that a trigger no longer holds the
    // body up.
    EXPECT_LT(b->GetTransform()->GetPosition().y, 0.99f);

    // Without its body the collider is static.
    Body(b)->SetEnabled(false);
    world.StepFrames(1);
    EXPECT_EQ(Col(part)->GetAttachedRigidbody(), nullptr);
}

} // namespace eng::test
