// The physics props on Bullet: the lobbing jet, the paddle, the bumper and
// the socket.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/mechanics/physics/Ballistics.h"
#include "game/mechanics/physics/Batting.h"
#include "game/mechanics/physics/BollCollisionChangeVector.h"
#include "game/mechanics/physics/HeaderTrigger.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// A ball of radius 0.2 at `at`, without gravity unless asked.
eng::Rigidbody* Ball(const std::string& name, Vector3 at, bool gravity = false) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    go->AddComponent<eng::SphereCollider>()->radius = 0.2f;
    auto* body = go->AddComponent<eng::Rigidbody>();
    body->useGravity = gravity;
    return body;
}

// A trigger box of `size` at `at`.
GameObject* Volume(const std::string& name, Vector3 at, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->size = size;
    // As a trigger the box reports overlaps without pushing back, so a ball's velocity changes
    // only when the component under test changes it.
    box->isTrigger = true;
    return go;
}

// Angles are in degrees and gravity is signed, negative being down. An empty speed means that no
// finite answer is expected.
struct LaunchCase {
    const char* name;
    float distance, height, angle, gravity;
    std::optional<float> speed;
};

TEST(PhysicsProps, BallisticsLaunchSpeed) {
    // The expected speeds fit v² = g·x² / (2·(y − x·tan a)·cos² a). For x = 8, y = -2 and 30
    // degrees that is -627.84 / (2 · -6.619 · 0.75) = 63.24, whose root is 7.952. A target on the
    // launch line makes the divisor zero, hence the empty result; at y = 20 the ratio is -98.1 and
    // its absolute value gives the same 9.9 as the level case.
    const LaunchCase cases[] = {
        {"level target at 45", 10, 0, 45, -9.81f, std::sqrt(9.81f * 100.0f / 10.0f)}, // ~9.9
        {"target below at 30", 8, -2, 30, -9.81f, 7.9522f},
        {"aimed along the line of launch", 10, 10, 45, -9.81f, std::nullopt},
        {"straight up", 10, 0, 90, -9.81f, std::nullopt},
        {"above the line: the absolute value keeps it real", 10, 20, 45, -9.81f,
         std::sqrt(9.81f * 100.0f / 10.0f)},
        {"already at the aim: undefined", 0, 0, 45, -9.81f, std::nullopt},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<float> v =
            game::Ballistics::LaunchSpeed(c.distance, c.height, c.angle, c.gravity);
        // This has to be an ASSERT: with only one side set, going on could dereference an empty
        // optional below.
        ASSERT_EQ(v.has_value(), c.speed.has_value());
        if (v) {
            EXPECT_NEAR(*v, *c.speed, 1e-3f);
        }
    }
}

struct JetCase {
    const char* name;
    bool collisionEnable;
    float aimHeight;     // above the ball
    float expectedSpeed; // along the jet's forward; 0: the ball keeps still
};

TEST(PhysicsProps, BallisticsJetLobsTheBodiesItHits) {
    // Ball and aim are 10 apart along z, so a level aim at 45 degrees needs √98.1 = 9.9045.
    // Raising the aim by 10 puts it exactly on the 45 degree line, where no finite speed exists.
    const JetCase cases[] = {
        {"lobbed at the aim", true, 0.0f, 9.9045f},
        {"collisions off", false, 0.0f, 0.0f},
        {"no finite speed: the velocity stays", true, 10.0f, 0.0f},
    };
    for (const JetCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TestWorld world(0.02f);
        eng::Rigidbody* ball = Ball("Ball", {0, 1, 3});
        GameObject* aim = GameObject::Create("Aim");
        aim->GetTransform()->SetPosition({0, 1 + c.aimHeight, 13});
        GameObject* jet = GameObject::Create("Jet");
        // The jet stays inactive until its particles, aim and angle are all set, so it goes live
        // fully configured.
        jet->SetActive(false);
        jet->GetTransform()->SetPosition({0, 1, 0});
        auto* particles = jet->AddComponent<eng::ParticleSystem>();
        particles->startSpeed = 20.0f;
        // With no cone angle and no radius the particle flies straight down +z, through the ball's
        // centre.
        particles->shapeAngle = 0.0f;
        particles->shapeRadius = 0.0f;
        // No continuous emission, so the single Emit below is the only source of hits.
        particles->rateOverTime = 0.0f;
        particles->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
        particles->collisionEnabled = true;
        auto* ballistics = jet->AddComponent<game::Ballistics>();
        ballistics->pointAim = aim->GetTransform();
        ballistics->angleInDegrees = 45.0f;
        ballistics->CollisionEnable(c.collisionEnable);
        jet->SetActive(true);
        world.StepFrames(1);
        particles->Emit(1); // one hit: the speed is worked out from where the ball stands
        // At 20 units per second the particle covers the 2.8 to the ball's near side in 0.14 s,
        // which leaves time for the hit to take effect. A second hit after the ball had moved 1
        // closer to the aim would give √(9.81 · 9) = 9.4 instead.
        world.StepSeconds(0.3f);
        EXPECT_NEAR(ball->GetVelocity().z, c.expectedSpeed, 1e-3f);
        // The 45 degrees enter only the speed; the ball leaves along the jet's level forward, so
        // nothing goes into y.
        EXPECT_NEAR(ball->GetVelocity().y, 0.0f, 1e-3f);
    }
}

struct BallCase {
    const char* name;
    const char* tag;
    float force;
    const char* expected; // "stopped", "batted" or "untouched"
};

TEST(PhysicsProps, BattingStopsEachBallAndBatsItWhileItStays) {
    const BallCase cases[] = {
        {"force 0 only stops", "ball", 0.0f, "stopped"},
        {"a force bats it along the paddle's up", "ball", 0.5f, "batted"},
        {"not a ball", "Untagged", 0.5f, "untouched"},
    };
    for (const BallCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TestWorld world(0.02f);
        GameObject* paddle = Volume("Paddle", {0, 0, 0}, {2, 2, 2});
        paddle->AddComponent<game::Batting>()->Force(c.force);
        eng::Rigidbody* ball = Ball("Ball", {0, 1.5f, 0});
        ball->GetGameObject()->SetTag(c.tag);
        world.StepFrames(1);
        // The ball's underside is at 1.3 and the paddle's top at 1, so at 5 units per second it
        // enters after 0.06 s. Left alone it would still overlap the paddle after 0.16 s, at y =
        // 0.7.
        ball->SetVelocity({0, -5, 0});
        for (int i = 0; i < 8; ++i)
            world.StepFrames(1);
        const Vector3 v = ball->GetVelocity();
        // The exact comparison with -5 works because the ball has no gravity. A ball that was
        // merely slowed falls through to "?" and fails every case.
        const std::string got = v.y == -5.0f            ? "untouched"
                                : v == Vector3(0, 0, 0) ? "stopped"
                                : v.y > 0               ? "batted"
                                                        : "?";
        EXPECT_EQ(got, c.expected) << v.x << " " << v.y << " " << v.z;
    }
}

TEST(PhysicsProps, BumperSendsOnlyBallsOfItsLayersToItsTarget) {
    eng::test::TestWorld world(0.02f);
    GameObject* bumper = Volume("Bumper", {0, 0, 0}, {1, 1, 1});
    GameObject* target = GameObject::Create("Target");
    target->GetTransform()->SetPosition({2, 1, 0});
    auto* bump = bumper->AddComponent<game::BollCollisionChangeVector>();
    bump->target = target->GetTransform();
    bump->force = 3.0f;
    // The layer field is a bit mask: bit 8 admits layer 8, while layer 9 stays out.
    bump->targetLayer = 1 << 8;
    eng::Rigidbody* ours = Ball("Ours", {0, 0, -2});
    ours->GetGameObject()->SetLayer(8);
    // The second ball comes from the opposite side, so both cross the bumper in the same run
    // without meeting.
    eng::Rigidbody* other = Ball("Other", {0, 0, 2});
    other->GetGameObject()->SetLayer(9);
    world.StepFrames(1);
    ours->SetVelocity({0, 0, 10});
    other->SetVelocity({0, 0, -10});
    world.StepFrames(10);
    // The offset (2, 1, 0) times 3 replaces the incoming velocity: nothing of the 10 along z
    // remains.
    EXPECT_NEAR(glm::length(ours->GetVelocity() - Vector3(6, 3, 0)), 0.0f, 1e-3f); // (target - bumper) x 3
    EXPECT_NEAR(glm::length(other->GetVelocity() - Vector3(0, 0, -10)), 0.0f, 1e-3f);
}

TEST(PhysicsProps, HeaderTriggerSeatsOnlyItsObjectEachTimeItEnters) {
    eng::test::TestWorld world(0.02f);
    GameObject* socket = Volume("Socket", {0, 1, 0}, {0.6f, 0.6f, 0.6f});
    // The socket is turned so that taking over its rotation can be told apart from resetting to
    // identity.
    socket->GetTransform()->SetRotation(eng::Quat::Euler(0, 90, 0));
    eng::Rigidbody* key = Ball("Key", {0, 3, 0});
    // Kinematic bodies stay where the test puts them, so entering and leaving are decided by
    // SetPosition alone.
    key->isKinematic = true;
    eng::Rigidbody* stone = Ball("Stone", {3, 3, 0});
    stone->isKinematic = true;
    auto* header = socket->AddComponent<game::HeaderTrigger>();
    header->putedObject = key->GetGameObject();
    int putIn = 0;
    header->OnPutIn.AddListener([&] { ++putIn; });
    world.StepFrames(1);

    stone->GetTransform()->SetPosition({0.1f, 1, 0});
    world.StepFrames(2);
    EXPECT_EQ(putIn, 0);
    EXPECT_EQ(stone->GetTransform()->GetParent(), nullptr);
    stone->GetTransform()->SetPosition({3, 3, 0});
    // Off centre by 0.1 on each axis but within the box's half size of 0.3, and tilted, so both
    // position and rotation have to be corrected.
    key->GetTransform()->SetPosition({0.1f, 1.1f, 0.1f});
    key->GetTransform()->SetRotation(eng::Quat::Euler(30, 0, 0));
    world.StepFrames(2);
    EXPECT_EQ(putIn, 1);
    EXPECT_EQ(key->GetTransform()->GetParent(), socket->GetTransform());
    EXPECT_NEAR(glm::length(key->GetTransform()->GetPosition() - Vector3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_LT(eng::Quat::Angle(key->GetTransform()->GetRotation(), socket->GetTransform()->GetRotation()),
              0.01f);
    // Taken out and put back: seated again.
    key->GetTransform()->SetPosition({0, 3, 0});
    // These frames let the socket notice that the key has left; without them the next move would
    // not count as a new entry.
    world.StepFrames(2);
    key->GetTransform()->SetPosition({0, 1.2f, 0});
    world.StepFrames(2);
    EXPECT_EQ(putIn, 2);
}

} // namespace
