/*
 * Drives the hub avatar and the watcher for missed trigger exits inside a simulated world, then
 * reads back position, animator values, recorded sounds, spawned objects and callbacks. Simulated
 * time moves on only when a test steps the world, so input has to be handed in before the frame
 * that should use it. The avatar tests share a fixture and one scene. The watcher tests leave the
 * avatar out and report enters and exits by hand. The last test joins the two: physics carries the
 * avatar onto a pad, whose collider is then switched off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "game/meta/HubRig.h"
#include "game/meta/MetaPlayer.h"
#include "game/meta/ReliableOnTriggerExit.h"
#include "game/meta/ShopZone.h"

using game::MetaPlayer;
using game::ReliableOnTriggerExit;

namespace {

// The avatar with its animator, a camera looking along +x (turned 90 degrees), a dust template and a ball.
const char* kAvatarScene = R"({"objects": [
  {"id": 1, "name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 5, 0], "rotation": [0, 90, 0]},
   "components": [{"id": 2, "type": "Camera"}]},
  {"id": 10, "name": "Avatar", "components": [
    {"id": 11, "type": "Rigidbody", "fields": {"useGravity": false, "freezeRotation": true}},
    {"id": 12, "type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}},
    {"id": 13, "type": "Animator", "fields": {"controller": {"asset": "anim/hub/Avatar.controller.json"}}},
    {"id": 14, "type": "MetaPlayer", "fields": {"stepCloudPrefab": {"ref": 30}, "stepSount": "footstepsPlayer"}}]},
  {"id": 15, "name": "Body", "parent": 10, "components": []},
  {"id": 16, "name": "LegL", "parent": 10, "components": []},
  {"id": 17, "name": "LegR", "parent": 10, "components": []},
  {"id": 30, "name": "Dust", "active": false, "components": []},
  {"id": 40, "name": "Ball", "tag": "ball", "transform": {"position": [0, 0.9, 30]}, "components": [
    {"id": 41, "type": "Rigidbody", "fields": {"mass": 1, "useGravity": false}},
    {"id": 42, "type": "SphereCollider", "fields": {"radius": 0.3}}]}
]})";

// GoogleTest makes a new fixture for each test, so every test starts with the avatar at the origin
// facing +z. Loops within one test share the avatar, which keeps the position and heading left by
// the case before.
class Avatar : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies can use the player
    // without checking it. Build has already run one frame by the time the components are looked
    // up.
    void SetUp() override {
        ASSERT_TRUE(rig.Build(kAvatarScene));
        player = rig.Find<MetaPlayer>("Avatar");
        ASSERT_NE(player, nullptr);
        animator = player->GetComponent<eng::Animator>();
    }
    // Holds the input for `seconds`, fed every frame as other code does.
    void Hold(const eng::Vector3& input, float seconds) {
        // Rounding guards against a quotient that falls just below a whole number: 1/60 s at a
        // frame of 1/60 s must give 1 frame, where plain truncation could give 0. Half a second
        // gives 30.
        for (int i = 0; i < int(std::lround(seconds / rig.world.FrameDt())); ++i) {
            player->AddExternalInput(input);
            rig.world.StepFrames(1);
        }
    }
    eng::Vector3 Position() const { return player->GetTransform()->GetPosition(); }

    hubtest::HubRig rig;
    MetaPlayer* player = nullptr;
    eng::Animator* animator = nullptr;
};

struct InputCase {
    float length;
    bool moves;
};

// Below the dead zone the avatar stands; above it it walks at length x Speed and tells the animator.
TEST_F(Avatar, InputLengthDrivesMotionAndAnimator) {
    for (const InputCase c : {InputCase{0.05f, false}, InputCase{0.5f, true}, InputCase{1.0f, true}}) {
        SCOPED_TRACE(c.length);
        // The avatar is not put back between cases, so the distance is measured from where the
        // last case left it.
        const eng::Vector3 from = Position();
        Hold({c.length, 0, 0}, 1.0f);
        const float walked = glm::length(Position() - from);
        // After one second the distance equals length x Speed, and the tolerance is a tenth of
        // that: for 0.5 the avatar may be off by 0.05 x Speed. For 0.05 it may still drift by
        // 0.005 x Speed.
        EXPECT_NEAR(walked, c.moves ? c.length * player->Speed : 0.0f, 0.1f * player->Speed * c.length);
        EXPECT_EQ(animator->GetBool("Move"), c.moves);
        // The animator receives the input length, not a speed in metres: 0.5 arrives as 0.5, while
        // 0.05 lies in the dead zone and arrives as 0.
        EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), c.moves ? c.length : 0.0f);
    }
    // The input lives one frame.
    rig.world.StepFrames(2);
    EXPECT_FALSE(animator->GetBool("Move"));
}

TEST_F(Avatar, RelativeCameraTurnsInputToTheCameraHeading) {
    player->relativeCamera = true;
    Hold({0, 0, 1}, 0.5f); // "forward" on the stick: the camera looks along +x
    // Passing 2 m in half a second takes an average above 4 m/s along x, so an avatar that turned
    // but barely walked would fail too.
    EXPECT_GT(Position().x, 2.0f);
    EXPECT_NEAR(Position().z, 0.0f, 0.01f);
    EXPECT_NEAR(player->GetTransform()->Forward().x, 1.0f, 0.01f);
}

TEST_F(Avatar, TurningIsLimitedByRotateSpeedAndZeroFacesAtOnce) {
    player->rotateSpeed = 1.0f; // radians per second
    Hold({1, 0, 0}, 1.0f / 60.0f);
    // The avatar faced +z, so the dot product with +z is the cosine of the angle turned. The
    // wanted heading is 90 degrees away, yet one frame at 1 radian per second may cover just 1/60,
    // about 0.0167 radians.
    const float turned = std::acos(glm::dot(player->GetTransform()->Forward(), eng::Vector3(0, 0, 1)));
    EXPECT_NEAR(turned, 1.0f / 60.0f, 0.002f);

    player->rotateSpeed = 0.0f;
    // A rotateSpeed of 0 means no limit rather than no turning: a single frame swings the avatar
    // from almost +z to -x.
    Hold({-1, 0, 0}, 1.0f / 60.0f);
    EXPECT_NEAR(player->GetTransform()->Forward().x, -1.0f, 1e-4f);
}

TEST_F(Avatar, StepRaisesDustAndSoundOnlyFromInputLength065) {
    for (const float length : {0.6f, 0.7f}) {
        SCOPED_TRACE(length);
        // Recorded calls pile up, so they are cleared to let each case count its own sounds.
        rig.world.Audio().Clear();
        player->AddExternalInput({length, 0, 0});
        rig.world.StepFrames(1);
        // The step is raised by hand after the frame that took the input in, so it is judged by
        // this case's length.
        player->OnStep();
        // The two lengths lie on either side of the threshold. If StepInput left the range between
        // 0.6 and 0.7, both cases would expect the same result and the limit would no longer be
        // tested.
        const bool loud = length >= MetaPlayer::StepInput;
        EXPECT_EQ(rig.world.Audio().Calls("PlaySoundAt").size(), loud ? 1u : 0u);
        auto spawned = rig.world.FindObjectsOfType<eng::Transform>();
        int dust = 0;
        // The bracket in the name picks out the spawned copies; the template is called plain
        // "Dust" and is not counted.
        for (auto* t : spawned)
            if (t->GetGameObject()->GetName().starts_with("Dust(") && t->GetGameObject()->ActiveSelf())
                ++dust;
        EXPECT_EQ(dust, loud ? 1 : 0);
        // The cloud goes back to the pool after 2 s.
        rig.world.StepSeconds(2.1f);
        dust = 0;
        for (auto* t : rig.world.FindObjectsOfType<eng::Transform>())
            if (t->GetGameObject()->GetName().starts_with("Dust(")) ++dust;
        EXPECT_EQ(dust, 0);
    }
}

TEST_F(Avatar, KickLiftsTheBallWithinItsRangesAsSeeded) {
    auto* ball = rig.Find<eng::Rigidbody>("Ball");
    // The transform and the body are both moved so that they agree before the next physics step.
    // The scene itself parks the ball 30 m away, out of reach of the other tests.
    ball->GetTransform()->SetPosition({0, 0.9f, 1.2f});
    ball->SetPosition({0, 0.9f, 1.2f});
    // Draws the two factors in advance, then seeds again so that the kick gets the same pair. This
    // works as long as the kick draws in this order, lift range first, and nothing else draws
    // before it.
    eng::Random::InitState(11);
    const float a = eng::Random::Range(0.5f, 1.2f);
    const float b = eng::Random::Range(0.15f, 0.25f);
    eng::Random::InitState(11);
    Hold({0, 0, 1}, 0.5f);
    // Forward plus a lift of a x b, on a ball of 1 kg.
    EXPECT_NEAR(ball->GetVelocity().y, a * b, 0.01f);
    // The product must lie between 0.5 x 0.15 = 0.075 and 1.2 x 0.25 = 0.3, whatever the seed
    // gives.
    EXPECT_GE(ball->GetVelocity().y, 0.5f * 0.15f - 0.01f);
    EXPECT_LE(ball->GetVelocity().y, 1.2f * 0.25f + 0.01f);
    EXPECT_NEAR(ball->GetVelocity().z, 1.0f, 0.05f);
}

// ---- the exit watcher ----

const char* kZoneScene = R"({"objects": [
  {"id": 1, "name": "Zone", "components": [{"id": 2, "type": "BoxCollider", "fields": {"isTrigger": true}}]},
  {"id": 3, "name": "Walker", "components": []}
]})";

// Ways for a zone to vanish while someone stands in it. The first two can be undone and leave the
// components in place; the last two remove them for good.
enum class Gone { ColliderOff, ObjectOff, ColliderDestroyed, ObjectDestroyed };

TEST(ExitWatcher, ZoneGoingAwayUnderfootGivesExactlyOneExit) {
    for (const Gone gone :
         {Gone::ColliderOff, Gone::ObjectOff, Gone::ColliderDestroyed, Gone::ObjectDestroyed}) {
        SCOPED_TRACE(int(gone));
        hubtest::HubRig rig;
        ASSERT_TRUE(rig.Build(kZoneScene));
        auto* zone = rig.Find<eng::BoxCollider>("Zone");
        // The walker has no component besides its transform, so it is taken as the second one in
        // the scene; the name check below catches a change of order.
        eng::GameObject* walker = rig.world.FindObjectsOfType<eng::Transform>()[1]->GetGameObject();
        ASSERT_EQ(walker->GetName(), "Walker");
        int exits = 0;
        // The scene gives the zone no watcher, so finding one afterwards shows that this call
        // added it.
        ReliableOnTriggerExit::NotifyTriggerEnter(zone, walker, [&](eng::Collider*) { ++exits; });
        // Fetched now because the collider may not be used any more once it has been destroyed.
        eng::GameObject* zoneObj = zone->GetGameObject();
        auto* watcher = zoneObj->GetComponent<ReliableOnTriggerExit>();
        ASSERT_NE(watcher, nullptr);
        EXPECT_TRUE(watcher->IsEnabled());
        rig.world.StepFrames(3);
        EXPECT_EQ(exits, 0);

        if (gone == Gone::ColliderOff) zone->SetEnabled(false);
        if (gone == Gone::ObjectOff) zoneObj->SetActive(false);
        if (gone == Gone::ColliderDestroyed) eng::Destroy(zone);
        if (gone == Gone::ObjectDestroyed) eng::Destroy(zoneObj);
        rig.world.StepFrames(5);
        EXPECT_EQ(exits, 1);
        // With the whole object gone, zoneObj must not be touched again.
        if (gone == Gone::ObjectDestroyed) continue;
        // The watcher goes away together with a destroyed collider, but stays on the object when
        // the zone was merely switched off.
        EXPECT_EQ(zoneObj->GetComponent<ReliableOnTriggerExit>() != nullptr, gone != Gone::ColliderDestroyed);
        if (gone == Gone::ObjectOff) zoneObj->SetActive(true);
        rig.world.StepFrames(5);
        EXPECT_EQ(exits, 1);
    }
}

TEST(ExitWatcher, SecondEnterDeliversThePendingExitFirstAndARealExitEndsTheWatch) {
    hubtest::HubRig rig;
    ASSERT_TRUE(rig.Build(kZoneScene));
    auto* zone = rig.Find<eng::BoxCollider>("Zone");
    eng::GameObject* walker = rig.world.FindObjectsOfType<eng::Transform>()[1]->GetGameObject();
    std::vector<std::string> trace;
    ReliableOnTriggerExit::NotifyTriggerEnter(zone, walker, [&](eng::Collider* c) {
        trace.push_back(c == zone ? "exit" : "exit?");
        // An exit reported from inside the delivery is the watcher's own: it is ignored.
        ReliableOnTriggerExit::NotifyTriggerExit(c, walker);
    });
    // The same walker enters again while its first exit is still owed. The first callback runs
    // inside this call, before any frame, and then the new one takes its place: one "exit" in the
    // trace and one waiting.
    ReliableOnTriggerExit::NotifyTriggerEnter(zone, walker,
                                              [&](eng::Collider*) { trace.push_back("second"); });
    EXPECT_EQ(trace, (std::vector<std::string>{"exit"}));
    auto* watcher = zone->GetGameObject()->GetComponent<ReliableOnTriggerExit>();
    EXPECT_EQ(watcher->WaitingCount(), 1);

    // A reported exit drops the waiting callback without running it, so "second" stays out of the
    // trace even after the collider goes off below. With nobody left to wait for, the watcher
    // disables itself.
    ReliableOnTriggerExit::NotifyTriggerExit(zone, walker);
    EXPECT_EQ(watcher->WaitingCount(), 0);
    EXPECT_FALSE(watcher->IsEnabled());
    zone->SetEnabled(false);
    rig.world.StepFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"exit"}));
}

} // namespace

namespace {

// The avatar walks onto a pad through the physics; the pad's zone then goes away underfoot.
TEST(AvatarOnPad, PayingStopsOnceWhenThePadIsSwitchedOffUnderfoot) {
    hubtest::HubRig rig;
    // 500 coins against a price of 100 rule out a stop for lack of money, so a stop can be put
    // down to the zone.
    rig.Money().SetSoftMoney(500);
    ASSERT_TRUE(rig.Build(R"({"objects": [
      {"id": 10, "name": "Avatar", "components": [
        {"id": 11, "type": "Rigidbody", "fields": {"useGravity": false, "freezeRotation": true}},
        {"id": 12, "type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}},
        {"id": 14, "type": "MetaPlayer"}]},
      {"id": 1, "name": "Pad", "transform": {"position": [0, 0, 3]}, "components": [
        {"id": 2, "type": "ShopZone", "fields": {"roomId": 7, "startCost": 100, "shopObject": {"ref": 20}}},
        {"id": 3, "type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 2]}}]},
      {"id": 20, "name": "Room", "components": [{"id": 21, "type": "OpeningZone"}]}
    ]})"));
    auto* player = rig.Find<MetaPlayer>("Avatar");
    auto* pad = rig.Find<game::ShopZone>("Pad");
    int stops = 0;
    pad->OnStopPayingEvent.AddListener([&] { ++stops; });
    // 36 frames are 0.6 s, which makes 3 m at 5 m/s. The pad covers z from 2 to 4, so the avatar
    // comes to rest near its middle.
    for (int i = 0; i < 36; ++i) { // 3 m at full speed
        player->AddExternalInput({0, 0, 1});
        rig.world.StepFrames(1);
    }
    rig.world.StepSeconds(1.0f);
    ASSERT_TRUE(pad->IsPaying());
    EXPECT_LT(pad->CurrCost(), 100);

    // The pad and its ShopZone stay active, so paying ends here because the lost collider is
    // treated as an exit, and that must happen within one frame.
    pad->GetComponent<eng::BoxCollider>()->SetEnabled(false);
    rig.world.StepFrames(1);
    EXPECT_FALSE(pad->IsPaying());
    EXPECT_EQ(stops, 1);
    const int left = pad->CurrCost();
    rig.world.StepSeconds(1.0f);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(pad->CurrCost(), left);
}

} // namespace
