/*
 * Checks which contact messages objects receive, in what order and with what data, for triggers
 * and solid collisions. Logs attached to the objects record callbacks while the world steps, and
 * the tests compare exact lines, counts or a folded list in which repeated stays appear once.
 * Messages are produced by stepping, so a change to a position, layer or ignored pair shows up in
 * the logs after the next step. Some cases pair the change with an object that must not react.
 */
#include "PhysicsFixture.h"

namespace eng::test {
namespace {

// A ball that drifts without gravity.
Rigidbody* Drift(GameObject* ball, Vector3 velocity) {
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity(velocity);
    return rb;
}

} // namespace

TEST_F(PhysicsTest, PassThroughTriggerSendsEnterStaysExitToBothSides) {
    GameObject* zone = Trigger("zone", {0, 0, 0}, {2, 2, 2});
    GameObject* ball = Ball("ball", {-3, 0, 0}, 0.25f);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ballLog = ball->AddComponent<ContactLog>();
    world.StepFrames(1);
    Drift(ball, {5, 0, 0});
    // 5 units per second for 1.5 s is 7.5, taking the ball from -3 to 4.5, well clear of the zone,
    // so the exit falls within the run.
    world.StepSeconds(1.5f);

    const std::vector<std::string> expected{"TriggerEnter:zone", "TriggerStay:zone", "TriggerExit:zone"};
    // Folding makes the comparison independent of how many stays came; their number is checked
    // separately below.
    EXPECT_EQ(ballLog->Folded(), expected);
    EXPECT_EQ(zoneLog->Folded(),
              (std::vector<std::string>{"TriggerEnter:ball", "TriggerStay:ball", "TriggerExit:ball"}));
    // Overlapping from x = -1.25 to 1.25 at 0.1 per step: 25 steps, one enter and stays for the rest.
    EXPECT_NEAR(ballLog->Count("TriggerStay:zone"), 24, 1);
}

TEST_F(PhysicsTest, DisablingOrDestroyingAColliderSendsNoExit) {
    GameObject* zone = Trigger("zone", {0, 0, 0}, {4, 4, 4});
    GameObject* a = Ball("a", {-1, 0, 0});
    GameObject* b = Ball("b", {1, 0, 0});
    Drift(a, Vec3::zero);
    Drift(b, Vec3::zero);
    auto* log = zone->AddComponent<ContactLog>();
    // Lets both balls enter first. Without that, a missing exit would prove nothing.
    world.StepFrames(3);
    ASSERT_EQ(log->Count("TriggerEnter:a"), 1);
    ASSERT_EQ(log->Count("TriggerEnter:b"), 1);

    Col(a)->SetEnabled(false);
    // Destroy takes effect later, so b still takes part in the next step, unlike a, whose collider
    // is off at once.
    Destroy(b);
    world.StepFrames(3);
    EXPECT_EQ(log->Count("TriggerExit:a"), 0);
    EXPECT_EQ(log->Count("TriggerExit:b"), 0);
    EXPECT_EQ(log->lines.back(), "TriggerStay:b"); // b's last stay came in the frame it was destroyed

    // Switched on again inside, it enters anew.
    Col(a)->SetEnabled(true);
    world.StepFrames(1);
    EXPECT_EQ(log->Count("TriggerEnter:a"), 2);

    // Deactivating the zone object itself: no exit either.
    zone->SetActive(false);
    auto* aLog = a->AddComponent<ContactLog>();
    // The ball still lies where the zone was, so the missing exit comes from the deactivation and
    // not from distance.
    world.StepFrames(2);
    EXPECT_EQ(aLog->Count("TriggerExit:zone"), 0);
}

TEST_F(PhysicsTest, TeleportProducesExitAndEnter) {
    Trigger("left", {-5, 0, 0}, {2, 2, 2});
    Trigger("right", {5, 0, 0}, {2, 2, 2});
    GameObject* ball = Ball("ball", {-5, 0, 0}, 0.25f);
    Rigidbody* rb = Drift(ball, Vec3::zero);
    auto* log = ball->AddComponent<ContactLog>();
    world.StepFrames(2);
    ASSERT_EQ(log->Folded(), (std::vector<std::string>{"TriggerEnter:left", "TriggerStay:left"}));

    log->lines.clear();
    rb->SetPosition({5, 0, 0});
    world.StepFrames(1);
    // A single step delivers both messages, the exit first, with no stay in between.
    EXPECT_EQ(log->lines, (std::vector<std::string>{"TriggerExit:left", "TriggerEnter:right"}));

    // Moving the transform teleports as well.
    log->lines.clear();
    ball->GetTransform()->SetPosition({-5, 0, 0});
    world.StepFrames(1);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"TriggerExit:right", "TriggerEnter:left"}));
}

TEST_F(PhysicsTest, CollisionReportsOtherColliderContactsAndRelativeVelocity) {
    GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    // With a radius of 0.5 the ball starts 0.1 above the ground, so the first step passes without
    // contact and the speed of 4 is set before the hit.
    GameObject* ball = Ball("ball", {0, 0.6f, 0});
    auto* ballLog = ball->AddComponent<ContactLog>();
    auto* groundLog = ground->AddComponent<ContactLog>();
    world.StepFrames(1);
    Body(ball)->SetVelocity({0, -4, 0});
    world.StepFrames(30);

    ASSERT_GE(ballLog->collisions.size(), 2u);
    EXPECT_EQ(ballLog->lines.front(), "CollisionEnter:ground");
    EXPECT_EQ(ballLog->lines[1], "CollisionStay:ground");
    const Collision& hit = ballLog->collisions.front();
    EXPECT_EQ(hit.collider, Col(ground));
    // The ground has a collider but no Rigidbody, so the field is null here, while the ground's
    // own record names the ball's body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.GetGameObject(), ground);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.1f);
    // The normal points towards the object that receives the message: up for the ball, down for
    // the ground.
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.contacts[0].thisCollider, Col(ball));
    // The other's velocity minus the receiver's own: 0 - (-4) = 4 for the ball, and about -4 as
    // the ground sees it.
    EXPECT_GT(hit.relativeVelocity.y, 3.0f); // the ground comes at the ball
    EXPECT_GT(hit.impulse.y, 0.0f);

    const Collision& seenByGround = groundLog->collisions.front();
    EXPECT_EQ(seenByGround.collider, Col(ball));
    EXPECT_EQ(seenByGround.rigidbody, Body(ball));
    EXPECT_NEAR(seenByGround.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_LT(seenByGround.relativeVelocity.y, -3.0f);

    // Lifted off: one exit, no contacts in it.
    Body(ball)->SetPosition({0, 3, 0});
    world.StepFrames(1);
    EXPECT_EQ(ballLog->lines.back(), "CollisionExit:ground");
    // An exit still hands over a Collision, but its contact list is empty, so reading contacts[0]
    // there would be out of range.
    EXPECT_TRUE(ballLog->collisions.back().contacts.empty());
    EXPECT_EQ(groundLog->lines.back(), "CollisionExit:ball");
}

TEST_F(PhysicsTest, PartsOfACompoundBodyReportToTheirObjectAndTheBodyObject) {
    GameObject* cart = GameObject::Create("cart");
    // The cart has no collider of its own; its shape comes from the two children, and it hears of
    // their contacts as the owner of the body.
    cart->AddComponent<Rigidbody>()->useGravity = false;
    GameObject* bumper = Box("bumper", {2, 0, 0}, {0.5f, 0.5f, 0.5f});
    bumper->GetTransform()->SetParent(cart->GetTransform());
    GameObject* hull = Box("hull", {0, 0, 0});
    hull->GetTransform()->SetParent(cart->GetTransform());
    Trigger("gate", {4, 0, 0}, {1, 1, 1});
    auto* cartLog = cart->AddComponent<ContactLog>();
    auto* bumperLog = bumper->AddComponent<ContactLog>();
    auto* hullLog = hull->AddComponent<ContactLog>();
    world.StepFrames(1);
    EXPECT_EQ(Col(bumper)->GetAttachedRigidbody(), Body(cart));

    Body(cart)->SetVelocity({5, 0, 0});
    // 15 steps of 0.1 move the cart by 1.5. The bumper's front goes from 2.25 to 3.75, past the
    // gate's edge at 3.5, while the hull's front gets to 2.0.
    world.StepFrames(15); // the bumper reaches the gate, the hull does not
    EXPECT_EQ(bumperLog->Count("TriggerEnter:gate"), 1);
    EXPECT_EQ(cartLog->Count("TriggerEnter:gate"), 1);
    EXPECT_EQ(hullLog->Count("TriggerEnter:gate"), 0);
}

TEST_F(PhysicsTest, KinematicAndStaticPairsSendTriggersButNoCollisions) {
    Box("wall", {0, 0, 0}, {2, 2, 2});
    GameObject* solid = Box("solid", {0.5f, 0, 0}, Vec3::one, true);
    Body(solid)->isKinematic = true;
    GameObject* sensor = Box("sensor", {-0.5f, 0, 0}, Vec3::one, true);
    Body(sensor)->isKinematic = true;
    Col(sensor)->isTrigger = true;
    auto* solidLog = solid->AddComponent<ContactLog>();
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    world.StepFrames(3);
    // The solid also overlaps the wall, but a kinematic body against a static collider yields no
    // collision message, so the sensor is all it reports.
    EXPECT_EQ(solidLog->Folded(), (std::vector<std::string>{"TriggerEnter:sensor", "TriggerStay:sensor"}));
    // The sensor is a trigger and does report the static wall as well as the other kinematic body.
    EXPECT_EQ(sensorLog->Count("TriggerEnter:wall"), 1);
    EXPECT_EQ(sensorLog->Count("TriggerEnter:solid"), 1);
}

TEST_F(PhysicsTest, IgnoreCollisionLetsBodiesPassAndEndsContacts) {
    GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = Ball("ball", {0, 0.5f, 0});
    auto* log = ball->AddComponent<ContactLog>();
    world.StepFrames(5);
    ASSERT_EQ(log->Count("CollisionEnter:ground"), 1);

    Physics::IgnoreCollision(Col(ball), Col(ground));
    // Asked with the colliders swapped: the pair is ignored whichever of them is named first.
    EXPECT_TRUE(Physics::GetIgnoreCollision(Col(ground), Col(ball)));
    world.StepFrames(1);
    // Ignoring a touching pair ends the contact with an exit, whereas disabling a collider sends
    // none.
    EXPECT_EQ(log->lines.back(), "CollisionExit:ground");
    world.StepFrames(40);
    EXPECT_LT(ball->GetTransform()->GetPosition().y, -1.0f);

    // Restored: the pair collides again.
    Physics::IgnoreCollision(Col(ball), Col(ground), false);
    // Lifted back above the ground and stopped, since the ball has fallen through and would
    // otherwise go on falling.
    Body(ball)->SetPosition({0, 2, 0});
    Body(ball)->SetVelocity(Vec3::zero);
    world.StepSeconds(2.0f);
    EXPECT_NEAR(ball->GetTransform()->GetPosition().y, 0.5f, 0.03f);
    // One enter from the first landing and one after the pair was restored; passing through in
    // between added none.
    EXPECT_EQ(log->Count("CollisionEnter:ground"), 2);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhichLayersMeet) {
    GameObject* ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    ground->SetLayer(9);
    GameObject* ghost = Ball("ghost", {-2, 1, 0});
    ghost->SetLayer(8);
    GameObject* solid = Ball("solid", {2, 1, 0});
    solid->SetLayer(7);
    Physics::IgnoreLayerCollision(8, 9);
    // The layers are given the other way round here, since the setting holds for the pair and not
    // for a direction.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(7, 9));
    world.StepSeconds(1.0f);
    EXPECT_LT(ghost->GetTransform()->GetPosition().y, -1.0f);
    // The solid ball on layer 7 is the control: it shows that the ground still holds up what is
    // not ignored.
    EXPECT_NEAR(solid->GetTransform()->GetPosition().y, 0.5f, 0.03f);

    // Moving the resting ball onto the ignored layer drops it through.
    solid->SetLayer(8);
    world.StepSeconds(1.0f);
    EXPECT_LT(solid->GetTransform()->GetPosition().y, -1.0f);

    // Triggers follow the matrix too.
    GameObject* zone = Trigger("zone", {0, -20, 0}, {50, 2, 50});
    zone->SetLayer(9);
    auto* log = zone->AddComponent<ContactLog>();
    world.StepSeconds(2.0f);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(PhysicsTest, ExceptionInAContactCallbackIsLoggedAndOthersStillHear) {
    struct Thrower : Component {
        void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
    };
    GameObject* zone = Trigger("zone", {0, 0, 0}, {2, 2, 2});
    zone->AddComponent<Thrower>();
    auto* log = zone->AddComponent<ContactLog>();
    // Placed at rest inside the zone, so the first step already raises the enter that makes the
    // other component throw.
    Drift(Ball("ball", {0, 0, 0}), Vec3::zero);
    world.StepFrames(1);
    // The log sits on the same object as the component that throws, and must still get its
    // message.
    EXPECT_EQ(log->Count("TriggerEnter:ball"), 1);
    EXPECT_TRUE(world.log.Has(LogLevel::Exception, "boom"));
}

} // namespace eng::test
