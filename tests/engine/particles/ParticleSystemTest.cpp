/*
 * Steps particle systems in a test world and checks emission, bursts, motion and collisions
 * against hand-worked numbers. The fixture builds a system with its fields set before it starts
 * playing, the test advances the world in 0.1 s frames, and counts, positions and collision events
 * are read back. The tests on motion and collisions turn the steady rate off and call Emit, so
 * that they know exactly how many particles exist and where they started.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleCollisionReceiver.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

class HitCounter : public Component, public ParticleCollisionReceiver {
public:
    // Holds the name of the other object per callback, so the length shows how often the callback
    // came as well as from whom.
    std::vector<std::string> hits;
    void OnParticleCollision(GameObject* other) override { hits.push_back(other->GetName()); }
};

class ParticleSystemTest : public ::testing::Test {
protected:
    // Frames of 0.1 s; the counts and distances expected below are worked out for this step.
    test::TestWorld world{0.1f};
    GameObject* emitter = nullptr;

    // A system built as a scene builds it: fields first, then Awake (which plays it).
    template <class F>
    ParticleSystem* Make(F setUp) {
        // Holds back Awake until EndCreation. Without the bracket the system would start playing
        // with default fields, before setUp had run.
        world.BeginCreation();
        emitter = GameObject::Create("emitter");
        auto* ps = emitter->AddComponent<ParticleSystem>();
        setUp(*ps);
        world.EndCreation();
        return ps;
    }
};

} // namespace

TEST_F(ParticleSystemTest, RateAndLifetimeThenStopAndClear) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 10.0f;
        p.startLifetime = 1.0f;
        p.startSpeed = 0.0f;
    });
    // 10 per second for 0.5 s gives 5, none of them yet at the end of its 1 s lifetime.
    world.StepSeconds(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 5);
    world.StepSeconds(2.0f);
    EXPECT_NEAR(ps->ParticleCount(), 10, 1); // as many born as die
    // Stop ends emission but leaves the living particles to run out: the system is no longer
    // playing yet still alive, until 1.1 s outlasts the 1 s lifetime.
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    world.StepSeconds(1.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    world.StepSeconds(0.5f);
    // Clear is the counterpart of Stop: it removes the particles and lets emission go on.
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, BurstsFireOncePerLoopAndAOneShotEndsWithItsLastParticle) {
    ParticleBurst first, repeated;
    first.count = 5;
    repeated.time = 0.5f;
    repeated.count = 3;
    // Two cycles 0.2 s apart from 0.5 s on fire at 0.5 s and 0.7 s, adding 3 each time: 5, then 8,
    // then 11.
    repeated.cycles = 2;
    repeated.interval = 0.2f;
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
        p.rateOverTime = 0.0f;
        p.duration = 1.0f;
        p.looping = false;
        p.startLifetime = 1.5f;
        p.bursts = {first, repeated};
    });
    world.StepFrames(1);
    EXPECT_EQ(ps->ParticleCount(), 5);
    world.StepSeconds(0.5f); // 0.6 s: the first cycle of the repeated burst
    EXPECT_EQ(ps->ParticleCount(), 8);
    world.StepSeconds(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 11);
    EXPECT_TRUE(ps->IsPlaying());
    // The last particles are born at 0.7 s and live 1.5 s, so by 2.8 s they are gone and the
    // one-shot has ended.
    world.StepSeconds(2.0f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());

    ParticleSystem* loop = Make([&](ParticleSystem& p) {
        p.rateOverTime = 0.0f;
        p.duration = 1.0f;
        // Longer than the whole run, so no particle dies and the count is the sum of the bursts: 3
        // loops of 5.
        p.startLifetime = 10.0f;
        p.bursts = {first};
    });
    world.StepSeconds(2.55f); // loops starting at 0, 1 and 2 s
    EXPECT_EQ(loop->ParticleCount(), 15);
}

TEST_F(ParticleSystemTest, SpeedAndGravityMoveParticlesAlongTheirPath) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0.0f;
        // No spread and no radius: the particle leaves the emitter's origin straight along its
        // forward axis, z.
        p.shapeAngle = 0.0f;
        p.shapeRadius = 0.0f;
        p.startSpeed = 2.0f;
        p.gravityModifier = 1.0f;
        p.simulationSpace = ParticleSystem::SimulationSpace::World;
    });
    emitter->GetTransform()->SetPosition({0, 10, 0});
    ps->Emit(1);
    world.StepSeconds(1.0f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    Vector3 p = ps->WorldPosition(ps->Particles()[0]);
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 10.0f - 0.5f * 9.81f, 0.6f); // stepped integration, 0.1 s steps
    // A tighter upper limit than the tolerance above. Updating the velocity before moving ends
    // near 4.60; moving first would end near 5.59, within 0.6 of 5.095 but above this limit of
    // 5.195.
    EXPECT_LT(p.y, 10.0f - 0.5f * 9.81f + 0.1f);
}

TEST_F(ParticleSystemTest, PlaneHitsAreReportedWithPointsAndVelocitiesToBothSides) {
    GameObject* floor = GameObject::Create("floor");
    auto* floorHits = floor->AddComponent<HitCounter>();
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
        p.rateOverTime = 0.0f;
        p.shapeAngle = 0.0f;
        p.shapeRadius = 0.0f;
        p.startSpeed = 5.0f;
        p.collisionEnabled = true;
        p.collisionMode = ParticleSystem::CollisionMode::Planes;
        p.collisionPlanes = {Ref<Transform>(floor->GetTransform())};
        p.lifetimeLoss = 1.0f;
    });
    auto* ownHits = emitter->AddComponent<HitCounter>();
    emitter->GetTransform()->SetPosition({0, 0.8f, 0});
    // At 5 units per second a frame covers 0.5, so from 0.8 the particles are at 0.3 after one
    // frame and cross the plane in the second.
    emitter->GetTransform()->SetEulerAngles({90, 0, 0}); // forward points down
    ps->Emit(2);
    world.StepFrames(2);
    std::vector<ParticleCollisionEvent> events;
    EXPECT_EQ(ps->GetCollisionEvents(floor, events), 2);
    EXPECT_NEAR(events[0].intersection.y, 0.0f, 1e-4f);
    EXPECT_NEAR(events[0].velocity.y, -5.0f, 1e-3f);
    EXPECT_NEAR(events[0].normal.y, 1.0f, 1e-5f);
    // The plane is given by a transform alone, so there is no collider to report.
    EXPECT_EQ(events[0].collider, nullptr);
    EXPECT_EQ(ownHits->hits, std::vector<std::string>{"floor"}); // once per frame and object
    EXPECT_EQ(floorHits->hits, std::vector<std::string>{"emitter"});
    EXPECT_EQ(ps->ParticleCount(), 0); // their whole lifetime lost on the hit
}

TEST_F(ParticleSystemTest, WorldCollisionsHitPhysicsColliders) {
    GameObject* crate = GameObject::Create("crate");
    crate->GetTransform()->SetPosition({0, 0, 3});
    auto* box = crate->AddComponent<BoxCollider>();
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 0.0f;
        p.shapeAngle = 0.0f;
        p.shapeRadius = 0.0f;
        p.startSpeed = 10.0f;
        p.collisionEnabled = true;
        p.simulationSpace = ParticleSystem::SimulationSpace::World;
    });
    ps->Emit(1);
    world.StepFrames(3); // from z 2 to 3 in the third frame: through the face at 2.5
    std::vector<ParticleCollisionEvent> events;
    ASSERT_EQ(ps->GetCollisionEvents(crate, events), 1);
    EXPECT_EQ(events[0].collider, box);
    EXPECT_NEAR(events[0].intersection.z, 2.5f, 1e-3f);
    // The event keeps the velocity from before the bounce, while the particle itself already
    // carries the reflected one.
    EXPECT_NEAR(events[0].velocity.z, 10.0f, 1e-3f);
    // Bounced back off the face.
    EXPECT_LT(ps->Particles()[0].velocity.z, 0.0f);
}
