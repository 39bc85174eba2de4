// The monster boss: which variant is shown, its walk along the waypoints,
// stuns, death through the ragdoll, and the hit sources over real Bullet
// contacts and particle collisions.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MechanicsRig.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ragdoll/Ragdoll.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/boss/BossBallCollision.h"
#include "game/mechanics/boss/EnemyInTrigger.h"
#include "game/mechanics/boss/ExplosionCollision.h"
#include "game/mechanics/boss/HookHelper.h"
#include "game/mechanics/boss/Monster.h"
#include "game/mechanics/boss/MonsterController.h"
#include "game/mechanics/boss/MovingWallBossDrop.h"
#include "game/mechanics/fireice/IceBlockState.h"
#include "game/mechanics/relays/AllBlocks.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using game::MonsterController;

// Layer number, not a mask: the targetLayer and collidesWith fields below take bits, so this layer
// is passed as 1 << BossLayer, which is 512.
constexpr int BossLayer = 9;

// A boss on `parent` (or the scene) with `count` variants, each an animated body with a ragdoll of
// one kinematic box on the boss layer, and a path of waypoints 1 apart along -z.
struct Boss {
    // The animators keep a pointer to `controller` and the win listener keeps `this`, so a Boss
    // must stay where it was built: copying or moving one would leave both pointing at the old
    // object. The parameters go in first, before an animator is given the controller.
    Boss(int count, int points, eng::Transform* parent = nullptr) {
        controller.parameters.push_back(Bool("Move"));
        controller.parameters.push_back(Bool("EndMoveAgressive"));
        controller.parameters.push_back(Bool("DoorMove"));
        controller.states.emplace_back().name = "Idle";
        GameObject* go = GameObject::Create("Boss", parent);
        for (int i = 0; i < points; ++i) {
            GameObject* p = GameObject::Create("Point" + std::to_string(i), go->GetTransform());
            // The first point is one unit ahead of the boss rather than under it: i = 0 gives z =
            // -1 and i = 2 gives z = -3. The boss object stands at the origin in the walk tests,
            // so these local values can be compared with world positions.
            p->GetTransform()->SetLocalPosition({0, 0, -1.0f - float(i)});
            wayPoints.emplace_back(p->GetTransform());
        }
        for (int i = 0; i < count; ++i)
            variants.push_back(Variant(go, "Variant" + std::to_string(i)));
        boss = go->AddComponent<MonsterController>();
        boss->wayPoints = wayPoints;
        for (auto* v : variants)
            boss->monsters.emplace_back(v);
        boss->OnWin.AddListener([this] { ++wins; });
    }

    // Makes a bool parameter for the controller. The names have to match those read through
    // AnimBool, since lookup is by text.
    static eng::AnimatorParameter Bool(const char* name) {
        eng::AnimatorParameter p;
        p.name = name;
        p.type = eng::AnimatorParameterType::Bool;
        return p;
    }
    // Builds one body with three children: a tagged trigger on the boss layer, an untagged plain
    // collider, and a rig holding the tagged torso. The `boss` parameter hides the member of the
    // same name, which is still null here because the constructor adds the MonsterController after
    // the variants.
    game::Monster* Variant(GameObject* boss, const std::string& name) {
        GameObject* go = GameObject::Create(name, boss->GetTransform());
        // Variants start hidden, so a body found active later was switched on by the selection.
        go->SetActive(false);
        auto* animator = go->AddComponent<eng::Animator>();
        animator->controller = &controller;
        GameObject* trigger = GameObject::Create("Trigger", go->GetTransform());
        trigger->SetTag("Enemy");
        trigger->SetLayer(BossLayer);
        auto* triggerCollider = trigger->AddComponent<eng::BoxCollider>();
        triggerCollider->isTrigger = true;
        trigger->AddComponent<eng::Rigidbody>()->isKinematic = true;
        GameObject* plain = GameObject::Create("Plain", go->GetTransform());
        auto* plainCollider = plain->AddComponent<eng::BoxCollider>();
        GameObject* rig = GameObject::Create("Rig", go->GetTransform());
        GameObject* torso = GameObject::Create("Torso", rig->GetTransform());
        torso->SetTag("Enemy");
        torso->SetLayer(BossLayer);
        torso->AddComponent<eng::BoxCollider>();
        torso->AddComponent<eng::Rigidbody>();
        // The torso has its collider and body before the Ragdoll joins its parent, so the ragdoll
        // has a complete part beneath it from the start.
        auto* ragdoll = rig->AddComponent<eng::Ragdoll>();
        auto* monster = go->AddComponent<game::Monster>();
        monster->animator = animator;
        monster->puppetMaster = ragdoll;
        monster->triggerCollider = triggerCollider;
        monster->collisionCollider = plainCollider;
        monster->shootTargetTransform = torso->GetTransform();
        return monster;
    }
    // There is a current monster once StartMove or MoveNextPoint has made the choice. Position and
    // AnimBool dereference the result unchecked, so call one of those two first.
    game::Monster* Shown() const { return boss->CurrentMonster(); }
    Vector3 Position() const { return Shown()->GetTransform()->GetPosition(); }
    bool AnimBool(const char* name) const { return Shown()->Animator()->GetBool(name); }

    eng::AnimatorController controller{"Boss"};
    std::vector<eng::Ref<eng::Transform>> wayPoints;
    std::vector<game::Monster*> variants;
    MonsterController* boss = nullptr;
    int wins = 0;
};

// Compares the whole text of an entry, not a part of it. That lets the death test count the bare
// entries "3", "2" and "1" without catching longer messages that contain those digits.
int Count(const eng::test::TestWorld& world, const std::string& text) {
    int n = 0;
    for (const auto& e : world.log.Entries())
        n += e.text == text;
    return n;
}

// Three variants leave indexes 0 and 1 in the draw, so 200 draws give about 100 of each. The
// standard deviation is about 7, which puts the bound of 60 more than five deviations below the
// mean, and the fixed seed makes the result repeatable.
TEST(BossSelection, RandomDrawsNeverShowTheLastVariant) {
    eng::PlayerPrefs::Store().ResetToMemory();
    eng::test::TestWorld world;
    eng::Random::InitState(11);
    std::multiset<int> drawn;
    for (int i = 0; i < 200; ++i) {
        Boss b(3, 1);
        b.boss->StartMove(0.0f);
        drawn.insert(b.boss->SelectedIndex());
        EXPECT_TRUE(b.Shown()->GetGameObject()->ActiveSelf());
        for (auto* v : b.variants)
            EXPECT_EQ(v->GetGameObject()->ActiveSelf(), v == b.Shown());
        // The boss objects must go before `b` leaves scope at the end of the pass, because the
        // animators point at the controller inside `b`.
        eng::DestroyImmediate(b.boss->GetGameObject());
    }
    EXPECT_EQ(drawn.count(2), 0u);
    EXPECT_GT(drawn.count(0), 60u);
    EXPECT_GT(drawn.count(1), 60u);

    // With a single variant, leaving out the last would leave nothing to draw, so index 0 is shown
    // even though it is the last.
    Boss single(1, 1);
    single.boss->StartMove(0.0f);
    EXPECT_EQ(single.boss->SelectedIndex(), 0);
}

TEST(BossSelection, TheCheatPicksAVariantAndABadOneTheLast) {
    struct Case {
        int cheat;
        int selected;
        bool error;
    };
    // 0 to 2 are valid indexes, and 2 shows that the cheat can reach the variant the random draw
    // leaves out. 3 is one past the end and -7 is negative; both fall back to index 2 and log the
    // error once.
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 2, true}, {-7, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cheat);
        eng::PlayerPrefs::Store().ResetToMemory();
        eng::PlayerPrefs::SetInt("RandomBossCheat", c.cheat);
        eng::test::TestWorld world;
        Boss b(3, 1);
        // Starts with MoveNextPoint instead of StartMove, so this also covers the choice being
        // made on that route.
        b.boss->MoveNextPoint(0.0f);
        EXPECT_EQ(b.boss->SelectedIndex(), c.selected);
        EXPECT_EQ(Count(world, "BossSelect Cheat not works"), c.error ? 1 : 0);
        EXPECT_TRUE(b.AnimBool("DoorMove")) << "MoveNextPoint sends the variant through the door";
    }
    // Clears the last case's cheat value, which would otherwise steer the selection in tests that
    // run later in the same process.
    eng::PlayerPrefs::Store().ResetToMemory();
}

TEST(BossSelection, TheTutorialBossStageShowsTheLastVariantOnce) {
    mechtest::RoomRig r;
    r.room->SetName("Level_Tutor_4_Boss");
    Boss first(3, 1, r.room->GetTransform());
    r.Start();
    // Checked with ASSERT because the stage name is what brings on the tutorial rule; under
    // another name the index below would prove nothing.
    ASSERT_EQ(r.rig.Room()->GetGameObject()->GetName(), MonsterController::TutorialStageName);
    auto* live = r.Live<MonsterController>("Boss");
    live->StartMove(0.0f);
    EXPECT_EQ(live->SelectedIndex(), 2);
    // The default of -1 tells a stored 1 from a missing key. The second boss below depends on this
    // stored value, so the preferences must not be reset between the two.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("FirstBoss", -1), 1);

    Boss again(3, 1, r.rig.Room()->GetTransform());
    again.boss->StartMove(0.0f);
    EXPECT_LT(again.boss->SelectedIndex(), 2) << "the next time it is drawn as anywhere";
}

// The timeline is 1 s of door delay plus the 0.5 s argument, then 1 unit at speed 2, which takes
// 0.5 s. The walk therefore starts at 1.5 s and ends at 2.0 s, and the checks at 1.45, 1.55 and
// 2.05 s sit just either side of those moments.
TEST(BossWalk, OneWaypointIsWalkedToAndReported) {
    eng::PlayerPrefs::Store().ResetToMemory();
    eng::test::TestWorld world;
    Boss b(1, 1);
    b.boss->moveSpeed = 2.0f;
    std::string events;
    // The event lists run parallel to the waypoints, and an entry has to exist before it is
    // indexed to add a listener.
    b.boss->OnMoveStart.resize(1);
    b.boss->OnPointReached.resize(1);
    b.boss->OnMoveStart[0].AddListener([&] { events += "start0 "; });
    b.boss->OnPointReached[0].AddListener([&] { events += "reached0 "; });
    b.boss->StartMove(0.5f);
    EXPECT_TRUE(b.boss->moveProgress);
    world.StepSeconds(1.45f);
    EXPECT_EQ(events, "") << "the door delay (1 s) and the delay come first";
    EXPECT_FALSE(b.AnimBool("Move"));
    world.StepSeconds(0.1f);
    EXPECT_EQ(events, "start0 ");
    EXPECT_TRUE(b.AnimBool("Move"));
    world.StepSeconds(0.5f);
    EXPECT_EQ(events, "start0 reached0 ");
    EXPECT_NEAR(b.Position().z, -1.0f, 1e-4f);
    EXPECT_FALSE(b.boss->moveProgress);
    // The path is used up, so this second start reports that no waypoints are left. The playlist
    // count below still has to be 1 after both calls.
    b.boss->StartMove(0.0f);
    EXPECT_EQ(Count(world, "No waypoints!"), 1);
    EXPECT_EQ(world.Audio().Calls("StartPlaylist").size(), 1u);
    EXPECT_EQ(world.Audio().Calls("StartPlaylist")[0].clip, "main");
}

// At speed 2 the two walks take 0.5 s each after the 1 s door delay, so the body is at z = -2 by
// about 2 s and the remaining second leaves room for the lunge.
TEST(BossWalk, ThreeWaypointsAreTwoWalksAndALunge) {
    eng::PlayerPrefs::Store().ResetToMemory();
    eng::test::TestWorld world;
    Boss b(1, 3);
    b.boss->moveSpeed = 2.0f;
    std::string events;
    b.boss->OnPointReached.resize(3);
    // `i` is captured by value because the listeners run after the loop variable is gone.
    for (int i = 0; i < 3; ++i)
        b.boss->OnPointReached[size_t(i)].AddListener([&events, i] { events += std::to_string(i) + " "; });
    b.boss->OnMoveStart.resize(1); // shorter than the path: only existing entries are raised
    b.boss->StartMove(0.0f);
    world.StepSeconds(3.0f);
    // Index 1 is missing although the body ends on that waypoint: arriving there leads straight
    // into the lunge, and what gets reported is the last point, 2.
    EXPECT_EQ(events, "0 2 ");
    EXPECT_NEAR(b.Position().z, -2.0f, 1e-4f) << "the last point is not walked to";
    EXPECT_TRUE(b.AnimBool("EndMoveAgressive"));
    EXPECT_FALSE(b.AnimBool("Move"));
    EXPECT_EQ(b.boss->currPoint, 3);
}

// At speed 0.5, 1.2 s covers the door delay and about 0.1 units of walking. The single waypoint is
// still far off, so arriving cannot be mistaken for stopping.
TEST(BossWalk, StoppingFreezingAndStoppingForAWhile) {
    eng::PlayerPrefs::Store().ResetToMemory();
    eng::test::TestWorld world;
    Boss b(1, 1);
    b.boss->moveSpeed = 0.5f;
    b.boss->StartMove(0.0f);
    world.StepSeconds(1.2f);
    ASSERT_TRUE(b.AnimBool("Move"));

    b.boss->SetIsCantStop(true);
    b.boss->StopMove();
    EXPECT_TRUE(b.boss->moveProgress) << "IsCantStop refuses StopMove";
    b.boss->Freeze();
    EXPECT_FALSE(b.boss->moveProgress);
    EXPECT_TRUE(b.AnimBool("Move")) << "Freeze keeps Move as it was";
    EXPECT_EQ(b.Shown()->Animator()->speed, 0.0f);
    const float z = b.Position().z;
    world.StepSeconds(0.5f);
    // Exact equality is intended: a frozen boss must not be moved at all, not even by a rounding
    // error.
    EXPECT_EQ(b.Position().z, z);

    b.boss->SetIsCantStop(false);
    // Freeze has already cleared moveProgress, so the walk is started again to give StopMove
    // something to stop now that the refusal is lifted.
    b.boss->StartMove(0.0f);
    b.boss->StopMove();
    EXPECT_FALSE(b.boss->moveProgress);
    EXPECT_FALSE(b.AnimBool("Move"));

    // The pause lasts 1 s + 0.2 s. The position is still unchanged after 1.0 s and has to differ
    // after 1.4 s.
    b.boss->StopForWhile(0.2f);
    EXPECT_EQ(Count(world, "Set move false"), 1);
    world.StepSeconds(1.0f);
    EXPECT_EQ(b.Position().z, z) << "door delay + 0.2 s";
    world.StepSeconds(0.4f);
    EXPECT_LT(b.Position().z, z);
}

// The slow speed of 0.2 keeps the waypoint out of reach: 0.5 s of walking first, then about 0.15 s
// after each stun, comes to roughly 0.16 of the 1 unit. That is why the boss can resume toward the
// same point both times.
TEST(BossHits, TwoStunsThenDeathOnceAndNothingMore) {
    eng::PlayerPrefs::Store().ResetToMemory();
    eng::test::TestWorld world;
    Boss b(1, 1);
    b.boss->moveSpeed = 0.2f;
    b.boss->StartMove(0.0f);
    world.StepSeconds(1.5f);
    for (int hit = 1; hit <= 2; ++hit) {
        SCOPED_TRACE(hit);
        b.boss->OnHit(0.5f);
        EXPECT_EQ(b.boss->hitCount, 3 - hit);
        const float z = b.Position().z;
        world.StepSeconds(1.45f);
        EXPECT_EQ(b.Position().z, z) << "stunned for the door delay + 0.5 s";
        world.StepSeconds(0.2f);
        EXPECT_LT(b.Position().z, z) << "walking on to the same point";
    }
    EXPECT_EQ(b.wins, 0);
    // Drops the sounds of the first two hits, so the last calls read below belong to the fatal
    // one.
    world.Audio().Clear();
    b.boss->OnHit(0.5f);
    EXPECT_EQ(b.wins, 1);
    EXPECT_FALSE(b.boss->Enable());
    EXPECT_TRUE(b.Shown()->puppetMaster->IsLimp()) << "the ragdoll takes the body";
    EXPECT_FALSE(b.Shown()->triggerCollider->IsEnabled());
    const auto plays = world.Audio().Calls("PlaySound");
    // ASSERT rather than EXPECT, since back() on an empty list is undefined.
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().group + "/" + plays.back().variation, "Win/win");
    const auto at = world.Audio().Calls("PlaySoundAt");
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at.back().group + "/" + at.back().variation, "Enemy/death");

    // Both calls come after death and must change nothing: no second win, no count below 0 and no
    // new walk.
    b.boss->OnHit(0.5f);
    b.boss->StartMove(0.0f);
    EXPECT_EQ(b.wins, 1);
    EXPECT_EQ(b.boss->hitCount, 0);
    EXPECT_FALSE(b.boss->moveProgress);
    // Three counted hits leave three entries. The fourth call, made with the count at 0, must not
    // add a "0".
    EXPECT_EQ(Count(world, "3") + Count(world, "2") + Count(world, "1"), 3);
    EXPECT_EQ(Count(world, "0"), 0);
}

// CheckData returns its findings, while the two movement calls write to the log. Both calls run
// into the missing variants, yet the message may appear just once.
TEST(BossData, ABossWithoutVariantsOrWaypointsIsReportedAndStaysIdle) {
    eng::test::TestWorld world;
    auto* boss = GameObject::Create("Boss")->AddComponent<MonsterController>();
    const auto issues = boss->CheckData();
    ASSERT_EQ(issues.size(), 2u);
    EXPECT_EQ(issues[0].field, "monsters");
    EXPECT_EQ(issues[1].field, "wayPoints");
    boss->StartMove(0.0f);
    boss->MoveNextPoint(0.0f);
    EXPECT_FALSE(boss->moveProgress);
    EXPECT_EQ(Count(world, "Boss/MonsterController.monsters: list the boss variants; one of them is shown"),
              1);
}

// The boss's sound names are scene data: each is checked against the game's sound list.
TEST(BossData, AVariantsSoundNamesMustBeInTheSoundList) {
    eng::test::TestWorld world;
    auto* monster = GameObject::Create("Body")->AddComponent<game::Monster>();
    // The bare monster also lacks its animator, ragdoll and colliders, so other findings are
    // filtered out. The order CheckData gives is kept, and the last comparison relies on it.
    auto soundIssues = [&] {
        std::vector<std::string> fields;
        for (const eng::DataIssue& i : monster->CheckData())
            if (i.field == "SoundStart" || i.field == "Voice" || i.field == "Death")
                fields.push_back(i.field);
        return fields;
    };
    EXPECT_TRUE(soundIssues().empty()); // the defaults are listed
    monster->SoundStart = "bonus";
    EXPECT_TRUE(soundIssues().empty());
    monster->SoundStart = "finale";
    monster->Voice = "Growl";
    monster->Death = "scream";
    EXPECT_EQ(soundIssues(), (std::vector<std::string>{"SoundStart", "Voice", "Death"}));
}

// ---- hit sources ----

// A boss whose shown variant stands at the origin with its rig on (kinematic bodies on the boss layer).
struct StandingBoss {
    // The 100 s delay puts the first step at about 101 s, far beyond the length of these tests, so
    // the boss stays at the origin. The preferences are reset before StartMove, which is where the
    // variant is chosen.
    StandingBoss()
        : b(1, 1) {
        eng::PlayerPrefs::Store().ResetToMemory();
        b.boss->StartMove(100.0f);
        world.StepSeconds(1.1f); // through the door: the rig takes over
    }
    // Declared ahead of `b` because members are built in this order and the Boss constructor
    // already creates scene objects.
    eng::test::TestWorld world;
    Boss b;
};

TEST(BossHitSources, AHookHitsOnceAndHoldsWithOneJointPerThrow) {
    StandingBoss s;
    // Two body parts side by side: the falling bar touches both in the same throw.
    GameObject* arm = GameObject::Create("Arm", s.b.Shown()->GetTransform());
    arm->SetLayer(BossLayer);
    arm->GetTransform()->SetLocalPosition({1.2f, 0, 0});
    arm->AddComponent<eng::BoxCollider>();
    arm->AddComponent<eng::Rigidbody>()->isKinematic = true;
    // Drops a bar from y = 1.2 and lets it fall for 0.6 s. It is 2.5 wide and centred on x = 0.6,
    // so it spans -0.65 to 1.85, covering the torso at 0 and the arm at 1.2. The caller destroys
    // the hook it gets back.
    auto throwHook = [&](bool armed, int mask) {
        GameObject* hook = GameObject::Create("Hook");
        hook->GetTransform()->SetPosition({0.6f, 1.2f, 0});
        hook->AddComponent<eng::BoxCollider>()->size = {2.5f, 0.2f, 0.3f};
        hook->AddComponent<eng::Rigidbody>();
        auto* helper = hook->AddComponent<game::HookHelper>();
        helper->targetLayer = mask;
        helper->SetHasHooked(armed);
        s.world.StepSeconds(0.6f);
        return hook;
    };
    // The two throws that must fail come first and are removed, so they cannot block the third.
    // With the count still at 3, the drop to 2 belongs to the last throw alone.
    GameObject* unarmed = throwHook(false, 1 << BossLayer);
    EXPECT_EQ(s.b.boss->hitCount, 3);
    EXPECT_EQ(unarmed->GetComponent<eng::FixedJoint>(), nullptr);
    eng::DestroyImmediate(unarmed);
    GameObject* wrongLayer = throwHook(true, 1 << 3);
    EXPECT_EQ(s.b.boss->hitCount, 3);
    eng::DestroyImmediate(wrongLayer);

    GameObject* hook = throwHook(true, 1 << BossLayer);
    EXPECT_EQ(s.b.boss->hitCount, 2) << "two contacts, one hit";
    EXPECT_EQ(hook->GetComponents<eng::FixedJoint>().size(), 1u) << "and one joint";
    // The hit takes the armed state with it, so the same hook does not count again.
    EXPECT_FALSE(hook->GetComponent<game::HookHelper>()->HasHooked());
    EXPECT_NE(hook->GetComponent<eng::FixedJoint>()->connectedBody.Get(), nullptr);
}

TEST(BossHitSources, ABallHitsWhenItTouchesTheBossLayer) {
    StandingBoss s;
    // The first ball looks for layer 3 and must pass without effect, the second for the boss
    // layer. The count is read once at the end, so 2 means exactly one of them hit.
    for (int mask : {1 << 3, 1 << BossLayer}) {
        GameObject* ball = GameObject::Create("Ball");
        ball->GetTransform()->SetPosition({0, 1.5f, 0});
        ball->AddComponent<eng::SphereCollider>()->radius = 0.2f;
        ball->AddComponent<eng::Rigidbody>();
        ball->AddComponent<game::BossBallCollision>()->targetLayer = mask;
        s.world.StepSeconds(0.6f);
        eng::DestroyImmediate(ball);
    }
    EXPECT_EQ(s.b.boss->hitCount, 2);
}

// The wall overlaps the boss from the start, so once it is dropped the hits come from staying in
// contact, not from entering. Three steps take the count from 3 to 0, and the fourth finds a dead
// boss and must not raise a second win.
TEST(BossHitSources, ADroppedWallHitsEveryPhysicsStep) {
    StandingBoss s;
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetPosition({0, 0.5f, 0});
    wall->AddComponent<eng::BoxCollider>()->isTrigger = true;
    wall->AddComponent<eng::Rigidbody>()->isKinematic = true;
    auto* drop = wall->AddComponent<game::MovingWallBossDrop>();
    drop->targetLayer = 1 << BossLayer;
    s.world.StepSeconds(0.2f);
    EXPECT_EQ(s.b.boss->hitCount, 3) << "not dropped yet";
    drop->SetHasDrop(true);
    s.world.StepSeconds(0.08f); // four physics steps
    EXPECT_EQ(s.b.boss->hitCount, 0);
    EXPECT_EQ(s.b.wins, 1);
}

TEST(BossHitSources, AnEnemyZoneReportsEnemiesComingAndGoing) {
    StandingBoss s;
    GameObject* zone = GameObject::Create("Zone");
    zone->GetTransform()->SetPosition({0, 0, -3});
    zone->AddComponent<eng::BoxCollider>()->isTrigger = true;
    auto* watch = zone->AddComponent<game::EnemyInTrigger>();
    std::string events;
    watch->enemyInTrigger.AddListener([&] { events += "in "; });
    watch->enemyExitTrigger.AddListener([&] { events += "out "; });
    GameObject* stranger = GameObject::Create("Stranger");
    stranger->GetTransform()->SetPosition({0, 0, 3});
    stranger->AddComponent<eng::BoxCollider>();
    stranger->AddComponent<eng::Rigidbody>()->isKinematic = true;
    // These frames pass with the stranger outside the zone, so the move that follows is a real
    // entry.
    s.world.StepFrames(2);
    stranger->GetTransform()->SetPosition({0, 0, -3});
    s.world.StepFrames(3);
    EXPECT_EQ(events, "") << "untagged colliders are not enemies";
    s.b.Shown()->GetTransform()->SetPosition({0, 0, -3});
    s.world.StepFrames(3);
    // Just the first and last events are checked, because a variant carries two tagged colliders,
    // Trigger and Torso, and the number of reports is left open.
    EXPECT_EQ(events.substr(0, 3), "in ");
    s.b.Shown()->GetTransform()->SetPosition({0, 0, 10});
    s.world.StepFrames(3);
    EXPECT_EQ(events.substr(events.size() - 4), "out ");
}

TEST(BossHitSources, AnExplosionActsOnItsFirstEffectiveParticleHitOnly) {
    StandingBoss s;
    // A blast aimed at the boss's body through an untagged plate: the plate does not use it up.
    GameObject* plate = GameObject::Create("Plate");
    plate->GetTransform()->SetPosition({0, 0, -1.5f});
    // The plate needs the boss layer, or collidesWith would let the particles through and the test
    // would not show an ineffective hit.
    plate->SetLayer(BossLayer);
    plate->AddComponent<eng::BoxCollider>()->size = {0.3f, 0.3f, 0.1f};
    GameObject* go = GameObject::Create("Blast");
    go->GetTransform()->SetPosition({0, 0, -3});
    auto* blast = go->AddComponent<eng::ParticleSystem>();
    blast->playOnAwake = false;
    blast->looping = false;
    blast->rateOverTime = 0;
    // The cone opens wider than the 0.3 plate by the time it gets there, so some particles meet
    // the plate and others pass it. At speed 8 they cover the 3 units to the boss in under 0.4 s,
    // well within their 1 s lifetime.
    blast->shapeAngle = 20;
    blast->shapeRadius = 0.05f;
    blast->startSpeed = 8;
    blast->startLifetime = 1;
    blast->bursts = {eng::ParticleBurst{}};
    blast->bursts[0].count = 40;
    blast->collisionEnabled = true;
    blast->collidesWith = 1 << BossLayer;
    auto* explosion = go->AddComponent<game::ExplosionCollision>();
    blast->Play();
    s.world.StepSeconds(1.0f);
    EXPECT_EQ(s.b.boss->hitCount, 2) << "one hit however many particles met the boss";
    EXPECT_TRUE(explosion->UsedUp());
}

// Calls the collision handler directly, so the outcome depends on the object passed in and not on
// where particles fly.
TEST(BossHitSources, WhatAnExplosionDoesToEachKindOfObject) {
    eng::PlayerPrefs::Store().ResetToMemory();
    eng::test::TestWorld world;
    Boss b(1, 1);
    // Needed for its choice of variant; the long delay keeps the boss from walking.
    b.boss->StartMove(100.0f);
    GameObject* bossBody = b.variants[0]->GetTransform()->Find("Rig/Torso")->GetGameObject();

    GameObject* wall = GameObject::Create("Wall");
    auto* blocks = wall->AddComponent<game::AllBlocks>();
    GameObject* brick = GameObject::Create("Brick", wall->GetTransform());
    brick->SetTag("block");
    // Two groups of one object each, with the brick in the first. After the blast `id` must be 1:
    // it moves on by one group, even though the brick is passed in twice.
    blocks->objs.emplace_back().objs.emplace_back(brick);
    blocks->objs.emplace_back().objs.emplace_back(GameObject::Create("Top", wall->GetTransform()));

    GameObject* crate = GameObject::Create("Crate");
    auto* action = crate->AddComponent<game::ActionObject>();
    action->type = game::ActionType::completeEvent;
    int completed = 0;
    action->OnComplete.AddListener([&] { ++completed; });

    GameObject* plain = GameObject::Create("Plain");
    GameObject* lone = GameObject::Create("LoneEnemy");
    lone->SetTag("Enemy");

    struct Case {
        const char* name;
        GameObject* hit;
        bool usesUp;
    };
    const Case cases[] = {
        {"untagged, no action", plain, false},
        {"an enemy with no boss above", lone, false},
        {"a block", brick, true},
        {"an enemy", bossBody, true},
        {"an action object", crate, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* e = GameObject::Create("Blast")->AddComponent<game::ExplosionCollision>();
        e->OnParticleCollision(c.hit);
        EXPECT_EQ(e->UsedUp(), c.usesUp);
        // For the last three cases this repeat would double the effect if the blast were still
        // live: the boss would drop to 1 and the action would complete twice.
        e->OnParticleCollision(c.hit); // a used-up blast does nothing more
    }
    EXPECT_FALSE(brick->ActiveSelf());
    EXPECT_EQ(blocks->id, 1);
    EXPECT_EQ(b.boss->hitCount, 2);
    EXPECT_EQ(completed, 1);

    // A switched-off boss controller takes no hit, but the blast is used up all the same.
    b.boss->SetEnabled(false);
    auto* e = GameObject::Create("Blast")->AddComponent<game::ExplosionCollision>();
    e->OnParticleCollision(bossBody);
    EXPECT_TRUE(e->UsedUp());
    EXPECT_EQ(b.boss->hitCount, 2);
}

TEST(BossHitSources, AnIceBlastFreezesTheBossInAndHitsItWhenItBursts) {
    struct Case {
        int hitsLeft;
        int winsAfter;
    };
    // Starting from 3 the burst leaves 2 and no win; starting from 1 it takes the last hit and
    // must raise the win, even though the boss is being switched off with the ice.
    for (const Case c : {Case{3, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.hitsLeft);
        StandingBoss s;
        s.b.boss->hitCount = c.hitsLeft;
        GameObject* ice = GameObject::Create("Ice");
        auto* block = ice->AddComponent<game::IceBlockState>();
        block->monster = s.b.boss;
        GameObject* effect = GameObject::Create("Effect");
        // Hidden at first, so finding it active at the end proves that the burst switched it on.
        effect->SetActive(false);
        block->_prefabParticleDestroy = effect;
        // Gives the new block one frame in the running world before its methods are called.
        s.world.StepFrames(1);
        block->SetEnemyInIce(true);
        block->IceFullSoled(); // frozen full with the boss inside

        // The fire flag is raised before Heat is called, and the burst is timed from that call:
        // nothing has been taken at 0.9 s, and the hit has landed by 1.1 s.
        block->isFire = true;
        block->Heat();
        EXPECT_EQ(s.b.Shown()->GetTransform()->GetParent(), ice->GetTransform())
            << "it shakes with the block";
        s.world.StepSeconds(0.9f);
        EXPECT_EQ(s.b.boss->hitCount, c.hitsLeft);
        s.world.StepSeconds(0.2f);
        EXPECT_EQ(s.b.boss->hitCount, c.hitsLeft - 1);
        EXPECT_EQ(s.b.wins, c.winsAfter);
        EXPECT_TRUE(effect->ActiveSelf());
        EXPECT_FALSE(s.b.boss->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(ice->ActiveSelf());
    }
}

} // namespace
