// The laser with its mirrors and targets, the gear door, the wire socket and
// the bowling track, over real Bullet colliders where they meet the physics.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "game/mechanics/props/BowlingHelper.h"
#include "game/mechanics/props/GearsDoorShootHelper.h"
#include "game/mechanics/props/LaserLineRenderer.h"
#include "game/mechanics/props/OnLaserShootTrigger.h"
#include "game/mechanics/props/WireConnectHelper.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// A layer index, not a mask: Laser() shifts it into bit 8 of targetLayer. A collider on another
// layer still stops the beam but does not reflect it.
constexpr int MirrorLayer = 8;

// The size is the full extent of the box, so a wall 0.2 thick centred at x = 1.1 has its inner
// face at x = 1.0. The tests below take their expected hit points from such faces.
GameObject* Box(const char* name, Vector3 position, Vector3 size, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    go->SetLayer(layer);
    go->AddComponent<eng::BoxCollider>()->size = size;
    return go;
}

// Builds a laser whose beam starts at `position` and runs along `forward`. The line renderer sits
// on the same object, and Points() is read after a frame has been stepped.
game::LaserLineRenderer* Laser(Vector3 position, Vector3 forward, int maxReflect) {
    GameObject* go = GameObject::Create("Laser");
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->SetRotation(eng::Quat::LookRotation(forward));
    auto* laser = go->AddComponent<game::LaserLineRenderer>();
    laser->lineRenderer = go->AddComponent<eng::LineRenderer>();
    laser->maxReflect = maxReflect;
    laser->targetLayer = 1 << MirrorLayer;
    return laser;
}

// The points where the beam met something: every other point after the first is a mirror hit, then
// a helper point one unit along the reflected ray.
std::vector<Vector3> MirrorHits(const game::LaserLineRenderer& laser) {
    // With three mirror hits the points are start, hit, helper, hit, helper, hit, so indexes 1, 3
    // and 5 are taken. A beam that meets nothing also has a point at index 1, its open end, so use
    // this just where the beam ends on a mirror.
    std::vector<Vector3> hits;
    const auto& p = laser.Points();
    for (size_t i = 1; i < p.size(); i += 2)
        hits.push_back(p[i]);
    return hits;
}

// The last mirror reached ends the beam instead of reflecting it, so maxReflect counts hits: 1
// gives one hit and no reflection, 3 gives three hits and two reflections.
TEST(Laser, ReflectsBetweenMirrorsUpToMaxReflectMinusOneTimes) {
    // A corridor of two mirrors, 2 apart; the beam enters at 45 degrees and zig-zags along it.
    for (int maxReflect : {1, 3, 10}) {
        SCOPED_TRACE(maxReflect);
        eng::test::TestWorld world;
        // The inner faces stand at x = -1 and x = 1. The mirrors run from z = 0 to 100, far enough
        // for the tenth hit at z = 19.
        Box("MirrorL", {-1.1f, 0, 50}, {0.2f, 2, 100}, MirrorLayer);
        Box("MirrorR", {1.1f, 0, 50}, {0.2f, 2, 100}, MirrorLayer);
        auto* laser = Laser({0, 0, 0}, {1, 0, 1}, maxReflect);
        world.StepFrames(1);
        const std::vector<Vector3> hits = MirrorHits(*laser);
        ASSERT_EQ(int(hits.size()), maxReflect) << "it ends on the last mirror it reaches";
        // One start point, n hits and n - 1 helper points make 2n, for example 1 + 3 + 2 = 6 when
        // maxReflect is 3.
        EXPECT_EQ(int(laser->Points().size()), 2 * maxReflect);
        // Each ray leaves its mirror for the other one: hits alternate sides, 2 further along each time.
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_NEAR(hits[i].x, i % 2 == 0 ? 1.0f : -1.0f, 0.01f) << "hit " << i;
            // The first hits are (1, 1), (-1, 3) and (1, 5) in x and z. The tolerance in z grows
            // with the index because a small error in direction adds up from one reflection to the
            // next.
            EXPECT_NEAR(hits[i].z, 1.0f + 2.0f * float(i), 0.01f * float(i + 1)) << "hit " << i;
        }
        EXPECT_EQ(laser->lineRenderer->GetPositionCount(), int(laser->Points().size()));
    }
}

TEST(Laser, RunsTenIntoEmptySpaceAndStopsAtAnythingButAMirror) {
    eng::test::TestWorld world;
    auto* laser = Laser({0, 1, 0}, {0, 0, 1}, 10);
    // The beam is traced during the frame, so a step has to come before the points are read.
    world.StepFrames(1);
    ASSERT_EQ(laser->Points().size(), 2u);
    EXPECT_NEAR(eng::Vec3::Distance(laser->Points()[0], laser->Points()[1]), 10.0f, 1e-4f);

    // A wall on another layer is hit too (rays reach every layer) and ends the beam; a target charges.
    GameObject* target = Box("Target", {0, 1, 3}, {1, 1, 1}, 3);
    // Layer 3 is outside the laser's mask, so the target stops the beam like a wall while still
    // being charged by it.
    auto* charge = target->AddComponent<game::OnLaserShootTrigger>();
    int activated = 0;
    charge->onActivate.AddListener([&] { ++activated; });
    // Slightly more than the one second the target needs to charge.
    world.StepSeconds(1.1f);
    ASSERT_EQ(laser->Points().size(), 2u);
    // The target is 1 deep and centred at z = 3, which puts its near face at 2.5.
    EXPECT_NEAR(laser->Points()[1].z, 2.5f, 1e-3f);
    EXPECT_EQ(activated, 1);
}

// updateTime decides what a gap in the beam costs: when true the collected time starts again from
// zero, when false it is kept. The coloured box shows whether the beam is on at the moment,
// whichever way updateTime is set.
TEST(LaserTarget, TheBeamMustStayOnForTheWholeChargeUnlessBreaksAreForgiven) {
    for (bool updateTime : {true, false}) {
        SCOPED_TRACE(updateTime);
        eng::test::TestWorld world;
        GameObject* box = GameObject::Create("ColorBox");
        auto* target = GameObject::Create("Target")->AddComponent<game::OnLaserShootTrigger>();
        target->colorBox = box;
        target->updateTime = updateTime;
        int activated = 0;
        target->onActivate.AddListener([&] { ++activated; });
        world.StepFrames(1);
        EXPECT_FALSE(box->ActiveSelf());

        // A LaserShoot before each frame step stands in for a beam resting on the target; stepping
        // without the call is a gap.
        auto hitFor = [&](int frames) {
            for (int i = 0; i < frames && !activated; ++i) {
                target->LaserShoot();
                world.StepFrames(1);
            }
        };
        hitFor(36); // 0.6 s
        EXPECT_TRUE(box->ActiveSelf());
        world.StepFrames(1); // one frame without the beam
        EXPECT_FALSE(box->ActiveSelf());
        // With the time kept this makes 36 + 23 = 59 frames, one short of a second at 60 frames a
        // second. The two frames after it cross the limit, while with updateTime they bring the
        // new count to just 25.
        hitFor(23);
        EXPECT_EQ(activated, 0);
        hitFor(2);
        EXPECT_EQ(activated, updateTime ? 0 : 1) << "without updateTime the 0.6 s were kept";
        // With updateTime the count since the gap is now 25 + 37 = 62 frames, past the full
        // second.
        hitFor(37);
        EXPECT_EQ(activated, 1) << "a further full second";
        hitFor(120);
        EXPECT_EQ(activated, 1) << "once";
    }
}

TEST(GearsDoor, AForceLiftsTheDoorThatFallsBackUnderItsWeight) {
    eng::test::TestWorld world;
    eng::AnimatorController controller("Gears");
    eng::AnimatorParameter progress;
    // The name has to match the parameter the door writes, since the test reads the progress back
    // from the animator under it.
    progress.name = "AnimProgress";
    controller.parameters.push_back(progress);
    controller.states.emplace_back().name = "Lift";
    GameObject* go = GameObject::Create("Gears");
    auto* animator = go->AddComponent<eng::Animator>();
    animator->controller = &controller;
    auto* door = go->AddComponent<game::GearsDoorShootHelper>();
    door->gearsAnim = animator;
    int up = 0, down = 0;
    door->onDoorUp.AddListener([&] { ++up; });
    door->onDoorDown.AddListener([&] { ++down; });
    world.StepFrames(1);

    // AddForce 1: about 0.26 within 6 frames, back to 0 where the force is cleared; never up.
    up = down = 0;
    door->AddForce(1.0f);
    float highest = 0.0f;
    int frames = 0;
    for (; frames < 60; ++frames) {
        world.StepFrames(1);
        highest = std::max(highest, door->AnimProgress());
        // Leaving the loop here keeps `frames` at the index of the step that brought the door back
        // to 0, so frames + 1 steps have run.
        if (door->AnimProgress() == 0.0f) break;
    }
    EXPECT_NEAR(highest, 0.26f, 0.01f);
    EXPECT_LE(frames, 13);
    EXPECT_EQ(door->Force(), 0.0f);
    EXPECT_EQ(up, 0);
    // The down event comes once per frame while the door is low, not once per fall, so it matches
    // the number of steps.
    EXPECT_EQ(down, frames + 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("AnimProgress"), 0.0f);

    // AddForce 5: to 0.99, where the force is cleared; up in every frame above 0.7.
    up = down = 0;
    door->AddForce(5.0f);
    int above = 0;
    float top = 0.0f;
    for (int i = 0; i < 60; ++i) {
        world.StepFrames(1);
        top = std::max(top, door->AnimProgress());
        // The comparison adds 1 for a frame above 0.7. The sum must equal the up events, which
        // ties the event to that threshold.
        above += door->AnimProgress() > 0.7f;
        if (door->AnimProgress() == 0.99f) {
            EXPECT_EQ(door->Force(), 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(top, 0.99f);
    EXPECT_GT(above, 0);
    EXPECT_EQ(up, above);

    // The test key gives TestAddForce.
    eng::Input::InjectKey(eng::KeyCode::X, true);
    eng::Input::BeginFrame(); // no interface module here to take the key in
    world.StepFrames(1);
    EXPECT_GT(door->Force(), 0.9f);
    // The release is taken in at once, so that the key is up during the steps that follow.
    eng::Input::InjectKey(eng::KeyCode::X, false);
    eng::Input::BeginFrame();

    // Completed: it only opens, by the frame time, and stays at 0.99.
    world.StepSeconds(2.0f);
    // The two seconds before this let the door sink back to 0, so the opening below is measured
    // from the bottom.
    door->SetCompleted();
    up = down = 0;
    world.StepSeconds(0.5f);
    // Progress grows by 1 per second: 0.5 after half a second, and the limit of 0.99 well before
    // the 1.5 s are over.
    EXPECT_NEAR(door->AnimProgress(), 0.5f, 0.02f);
    world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(door->AnimProgress(), 0.99f);
    EXPECT_FLOAT_EQ(animator->GetFloat("AnimProgress"), 0.99f);
    // A completed door passes 0.7 on its way up without raising either event.
    EXPECT_EQ(up + down, 0);
}

TEST(WireSocket, PullsItsPlugInAFifthOfTheWayPerStepAndConnectsOnce) {
    eng::test::TestWorld world;
    // The zone reaches 1.5 to either side, so the plug at x = 1 and the stranger at x = -1 are
    // both inside it. What tells them apart is `target`.
    GameObject* socket = Box("Socket", {0, 1, 0}, {3, 3, 3});
    socket->GetComponent<eng::BoxCollider>()->isTrigger = true;
    auto* wire = socket->AddComponent<game::WireConnectHelper>();
    GameObject* plug = Box("Plug", {1, 1, 0}, {0.1f, 0.1f, 0.1f});
    auto* body = plug->AddComponent<eng::Rigidbody>();
    // Without gravity the pull is the one thing that moves the plug, so its x shows the pull
    // alone.
    body->useGravity = false;
    // The joint is there to be removed on connecting; it is disabled so that it cannot hold the
    // plug back.
    plug->AddComponent<eng::FixedJoint>()->SetEnabled(false);
    GameObject* stranger = Box("Stranger", {-1, 1, 0}, {0.1f, 0.1f, 0.1f});
    stranger->AddComponent<eng::Rigidbody>()->useGravity = false;
    wire->target = plug->GetTransform();
    int connected = 0;
    wire->OnConnect.AddListener([&] { ++connected; });

    world.StepSeconds(0.1f); // five steps: 0.8^5 of the way is left, still out
    // 0.8^5 is about 0.33, so the plug should be near x = 0.33; the bounds 0.2 and 0.5 leave room
    // for a step more or less.
    EXPECT_EQ(connected, 0);
    EXPECT_GT(plug->GetTransform()->GetPosition().x, 0.2f);
    EXPECT_LT(plug->GetTransform()->GetPosition().x, 0.5f);
    world.StepSeconds(1.0f);
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(plug->GetTransform()->GetParent(), socket->GetTransform());
    EXPECT_LT(eng::Vec3::Distance(plug->GetTransform()->GetPosition(), socket->GetTransform()->GetPosition()),
              1e-5f);
    // Kinematic and a child of the socket, the plug now follows the socket instead of the physics.
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(plug->GetComponent<eng::FixedJoint>(), nullptr);
    EXPECT_FLOAT_EQ(stranger->GetTransform()->GetPosition().x, -1.0f) << "only the plug is pulled";
}

// The distance between lane and track is taken the short way round. Lane -180 and track 181 differ
// by 361, which wraps to 1 and still pauses; lane 180 and track 178.8 are 1.2 apart and do not.
TEST(BowlingTrack, PausesWithinADegreeOfItsLaneAlsoAcrossTheWrap) {
    struct Case {
        float lane, track;
        bool pauses;
    };
    const Case cases[] = {
        {180, 180.5f, true},  {180, 179.2f, true}, {180, 178.8f, false}, {-180, 179.5f, true},
        {-180, 181.0f, true}, {0, 359.5f, true},   {0, 1.5f, false},     {90, 90.9f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lane) + " / " + std::to_string(c.track));
        eng::test::TestWorld world;
        GameObject* go = GameObject::Create("Track");
        go->GetTransform()->SetLocalEulerAngles({0, c.track, 0});
        // It holds no animations, so the track stays at the angle set above.
        go->AddComponent<eng::TweenAnimation>();
        auto* track = go->AddComponent<game::BowlingHelper>();
        track->_trackNeedRot = {{0, c.lane, 0}};
        world.StepFrames(2);
        EXPECT_EQ(track->Paused(), c.pauses);
    }
    // The wrapped range leaves out -180 and includes 180: 190 becomes 190 - 360 = -170, while 180
    // stays as it is.
    EXPECT_FLOAT_EQ(game::BowlingHelper::WrapAngle(190.0f), -170.0f);
    EXPECT_FLOAT_EQ(game::BowlingHelper::WrapAngle(180.0f), 180.0f);
}

TEST(BowlingTrack, APauseHoldsTheTurningHalfASecondAndNoneFollowsForASecond) {
    eng::test::TestWorld world;
    GameObject* go = GameObject::Create("Track");
    auto* turn = go->AddComponent<eng::TweenAnimation>();
    eng::TweenDescriptor d;
    d.kind = eng::TweenKind::LocalRotate;
    d.endValue = {0, 360, 0};
    // As a rotation 360 equals 0, so the tween needs the mode that turns the whole way instead of
    // taking the shortest one.
    d.rotateMode = eng::RotateMode::FastBeyond360;
    d.duration = 36.0f; // 10 degrees a second
    d.ease = eng::Ease::Linear;
    turn->animations.push_back(d);
    auto* track = go->AddComponent<game::BowlingHelper>();
    track->_trackNeedRot = {{0, 20, 0}, {0, 90, 0}};
    // At 10 degrees a second the track comes within a degree of the lane at 20 after about 1.9 s,
    // so it has just stopped.
    world.StepSeconds(1.95f);
    EXPECT_TRUE(track->Paused());
    const float at = go->GetTransform()->GetLocalEulerAngles().y;
    world.StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(go->GetTransform()->GetLocalEulerAngles().y, at) << "held";
    world.StepSeconds(0.2f);
    EXPECT_GT(go->GetTransform()->GetLocalEulerAngles().y, at) << "turning again";
    // Now at 3.3 s. The track has been turning since about 2.4 s, but Paused() stays true through
    // the following second in which no new pause may begin; it clears at about 3.4 s.
    world.StepSeconds(0.7f);
    EXPECT_TRUE(track->Paused());
    world.StepSeconds(0.4f);
    EXPECT_FALSE(track->Paused());
    track->SetCurIdTrack(1);
    EXPECT_EQ(track->CurIdTrack(), 1);
    // The track stands near 32 degrees and needs about 5.7 s to reach 89. After 6 s it has been
    // held for some 0.3 s, still inside the half second.
    world.StepSeconds(6.0f);
    EXPECT_NEAR(go->GetTransform()->GetLocalEulerAngles().y, 90.0f, 2.0f) << "paused at the next lane";
    EXPECT_TRUE(track->Paused());
}

} // namespace
