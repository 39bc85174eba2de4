// The bonus chase bosses and their selector, the bowling case and the pin
// spotter of the bowling boss room.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/mechanics/boss/BossSelectHealper.h"
#include "game/mechanics/boss/BowlingCase.h"
#include "game/mechanics/boss/MonsterController.h"
#include "game/mechanics/boss/PinSpotterHelper.h"
#include "game/mechanics/boss/SpiderBossHelper.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using game::SpiderBossHelper;

// Matches the whole text at any log level; the comparison adds 1 or 0.
int Count(const eng::test::TestWorld& world, const std::string& text) {
    int n = 0;
    for (const auto& e : world.log.Entries())
        n += e.text == text;
    return n;
}

// A chase boss at the origin with waypoints 1 apart along +z, speed 2, door delay 0.5 s.
struct Chase {
    // The animator points at the controller member and the listeners capture this, so a Chase must
    // stay where it was built and outlive the frames that are stepped.
    explicit Chase(int points) {
        // These are the two flags the tests read back from the animator, so the controller has to
        // declare them.
        for (const char* name : {"Move", "Run"}) {
            eng::AnimatorParameter p;
            p.name = name;
            p.type = eng::AnimatorParameterType::Bool;
            controller.parameters.push_back(p);
        }
        controller.states.emplace_back().name = "Idle";
        GameObject* go = GameObject::Create("Spider");
        anim = go->AddComponent<eng::Animator>();
        anim->controller = &controller;
        boss = go->AddComponent<SpiderBossHelper>();
        boss->anim = anim;
        boss->moveSpeed = 2.0f;
        boss->doorAnimDelay = 0.5f;
        for (int i = 0; i < points; ++i) {
            GameObject* p = GameObject::Create("Point" + std::to_string(i));
            // Point 0 is at z = 1, point 1 at z = 2 and so on, so the expected z is the index plus
            // one.
            p->GetTransform()->SetPosition({0, 0, 1.0f + float(i)});
            boss->wayPoints.emplace_back(p->GetTransform());
        }
        // One start event and one reached event per waypoint, matched by index. The vectors get
        // their final size before listeners are attached.
        boss->OnMoveStart.resize(size_t(points));
        boss->OnPointReached.resize(size_t(points));
        for (int i = 0; i < points; ++i) {
            // The index is captured by value, since the loop variable is gone when the event
            // fires.
            boss->OnMoveStart[size_t(i)].AddListener([this, i] { log += "start" + std::to_string(i) + " "; });
            boss->OnPointReached[size_t(i)].AddListener([this, i] { log += "at" + std::to_string(i) + " "; });
        }
    }
    float Z() const { return boss->GetTransform()->GetPosition().z; }

    eng::AnimatorController controller{"Spider"};
    eng::Animator* anim = nullptr;
    SpiderBossHelper* boss = nullptr;
    // Events in the order they fired, each followed by a space, so one string comparison checks
    // both order and count.
    std::string log;
};

TEST(ChaseBoss, WalksEveryWaypointAfterTheDoorDelayAndStopsAtTheLast) {
    eng::test::TestWorld world;
    Chase c(3);
    c.boss->StartMove(0.0f);
    // Just short of the 0.5 s delay; the next step ends at 0.55 s, just past it.
    world.StepSeconds(0.45f);
    EXPECT_EQ(c.log, "") << "each walk waits for the door delay";
    world.StepSeconds(0.1f);
    EXPECT_EQ(c.log, "start0 ");
    EXPECT_TRUE(c.anim->GetBool("Move"));
    // Walk 0: 1 unit at 2/s; then 0.5 s door delay and 0.5 s walk per point.
    world.StepSeconds(0.5f);
    EXPECT_EQ(c.log, "start0 at0 ");
    EXPECT_NEAR(c.Z(), 1.0f, 1e-4f);
    // Now at 1.45 s. Walk 0 ran from 0.5 s to 1.0 s, and walk 1 may not begin before 1.5 s, so the
    // boss still stands at z = 1.
    world.StepSeconds(0.4f);
    EXPECT_NEAR(c.Z(), 1.0f, 1e-4f) << "the next walk waits for the door delay too";
    // Walk 1 takes 1.5 s to 2.0 s and walk 2 takes 2.5 s to 3.0 s, so the path is finished well
    // before 3.45 s.
    world.StepSeconds(2.0f);
    EXPECT_EQ(c.log, "start0 at0 start1 at1 start2 at2 ");
    EXPECT_NEAR(c.Z(), 3.0f, 1e-4f);
    EXPECT_FALSE(c.anim->GetBool("Move"));
    EXPECT_FALSE(c.boss->MoveProgress());
    // One past the last index, which is how a finished path shows.
    EXPECT_EQ(c.boss->CurrPoint(), 3);

    // On a finished path StartMove logs the message, while MoveNextPoint gives up silently, so the
    // count stays at 1 after both.
    c.boss->StartMove(0.0f);
    EXPECT_EQ(Count(world, "No waypoints!"), 1);
    c.boss->MoveNextPoint(0.0f);
    EXPECT_FALSE(c.boss->MoveProgress()) << "past the path nothing more is walked";
    EXPECT_EQ(Count(world, "No waypoints!"), 1);
    // StartMove was called twice, but the music was started just once, by the call that had a path
    // to walk.
    EXPECT_EQ(world.Audio().Calls("StartPlaylist").size(), 1u);
    EXPECT_EQ(world.Audio().Calls("StartPlaylist")[0].clip, "bonus");
}

TEST(ChaseBoss, TrapsStopItAndOnlyStartMoveIgnoresCanMove) {
    eng::test::TestWorld world;
    Chase c(2);
    c.boss->StartMove(0.0f);
    // 0.5 s of door delay, then 0.25 s at 2 units per second, gives z = 0.5.
    world.StepSeconds(0.75f); // half-way to point 0
    c.boss->StopMove();
    EXPECT_FALSE(c.anim->GetBool("Move"));
    EXPECT_FALSE(c.boss->MoveProgress());
    const float held = c.Z();
    c.boss->SetCanMove(false);
    c.boss->MoveNextPoint(0.0f);
    world.StepSeconds(1.0f);
    // Exact equality is right here: the boss must not move at all, so there is no rounding to
    // allow for.
    EXPECT_EQ(c.Z(), held) << "MoveNextPoint respects CanMove";

    // OpenDoor gives the permission back and resumes towards the same point. The delay of 0.5 s
    // and the remaining 0.5 units at speed 2 take 0.75 s, and the next walk is still waiting for
    // its door at 1 s.
    c.boss->OpenDoor(0.0f);
    EXPECT_TRUE(c.boss->CanMove());
    EXPECT_TRUE(c.boss->MoveProgress());
    world.StepSeconds(1.0f);
    EXPECT_NEAR(c.Z(), 1.0f, 1e-4f);

    c.boss->StopMove();
    c.boss->SetCanMove(false);
    c.boss->StartMove(0.0f);
    EXPECT_TRUE(c.boss->MoveProgress()) << "StartMove walks even when it may not move";
    c.boss->StartMove(0.0f); // may not move: a second walk is not refused
    // The delay and a walk of one unit take 1 s together. With two walks requested, the boss must
    // still end on the waypoint and not beyond it.
    world.StepSeconds(1.5f);
    EXPECT_NEAR(c.Z(), 2.0f, 1e-4f);

    c.boss->IsRun(true);
    EXPECT_TRUE(c.anim->GetBool("Run"));
    c.boss->IsRun(false);
    EXPECT_FALSE(c.anim->GetBool("Run"));
    EXPECT_FALSE(c.boss->MoveProgress());
}

TEST(ChaseBossSelector, TheStoredIndexPicksTheBossAndABadOneTheLast) {
    struct Case {
        // The sentinel lies outside the values under test, which include -1 as a bad index.
        int stored; // -100: none stored
        int selected;
        bool error;
    };
    // With two bosses the valid indices are 0 and 1. Both 2 and -1 fall outside, so they select
    // index 1 and log the error.
    const Case cases[] = {{-100, 0, false}, {0, 0, false}, {1, 1, false}, {2, 1, true}, {-1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        eng::PlayerPrefs::Store().ResetToMemory();
        // Written before the selector exists, so it cannot matter when the selector reads the key.
        if (c.stored != -100) eng::PlayerPrefs::SetInt("RandomBossBonuslLevel", c.stored);
        eng::test::TestWorld world;
        Chase blue(1), spider(1);
        auto* select = GameObject::Create("Select")->AddComponent<game::BossSelectHealper>();
        select->monsters = {blue.boss, spider.boss};
        world.StepFrames(1);
        // Before SelectMonster the first boss is reported even when 1 is stored, so the stored
        // index has not been applied yet.
        EXPECT_EQ(select->GetTransformBoss(), blue.boss->GetTransform()) << "nothing is selected by itself";
        select->SelectMonster();
        EXPECT_EQ(select->SelectedIndex(), c.selected);
        EXPECT_EQ(Count(world, "BossSelect Cheat not works"), c.error ? 1 : 0);
        SpiderBossHelper* active = c.selected == 0 ? blue.boss : spider.boss;
        EXPECT_EQ(select->GetTransformBoss(), active->GetTransform());
        // The calls go to the selector and are read back from the boss, which proves that they are
        // forwarded.
        select->MoveSpeed(4.0f);
        select->CanMove(false);
        EXPECT_EQ(active->MoveSpeed(), 4.0f);
        EXPECT_FALSE(active->CanMove());
        EXPECT_TRUE((c.selected == 0 ? spider : blue).boss->CanMove()) << "only the active boss is told";
    }
    eng::PlayerPrefs::Store().ResetToMemory();

    // The worlds of the loop are gone by now; this one serves the selector that has no bosses.
    eng::test::TestWorld world;
    auto* empty = GameObject::Create("Empty")->AddComponent<game::BossSelectHealper>();
    ASSERT_EQ(empty->CheckData().size(), 1u);
    EXPECT_EQ(empty->CheckData()[0].field, "monsters");
    // No expectation follows: the call merely has to return when there is no boss to pass it to.
    empty->StopMove(); // forwards to nobody
}

// A case facing +z with a ball resting on a start point 1 m behind it.
struct Case {
    // The listeners capture this, so the object must stay in place while the events can fire.
    Case() {
        GameObject* go = GameObject::Create("Case");
        bowling = go->AddComponent<game::BowlingCase>();
        GameObject* start = GameObject::Create("Start", go->GetTransform());
        // The case stands at the origin without rotation, so this local position is the world
        // position as well.
        start->GetTransform()->SetLocalPosition({0, 0, -1});
        ball = GameObject::Create("Ball");
        ball->AddComponent<eng::SphereCollider>();
        body = ball->AddComponent<eng::Rigidbody>();
        // Without gravity the ball's speed along z comes from the impulse alone and it does not
        // drop during the long waits.
        body->useGravity = false;
        // Hidden at first, so the later ActiveSelf check shows that SpawnBall brought the ball
        // out.
        ball->SetActive(false);
        bowling->_bowlingBall = ball;
        bowling->_rbBall = body;
        bowling->_startPos = start->GetTransform();
        bowling->OnSpawnBall.AddListener([this] { ++spawned; });
        bowling->OnStartBall.AddListener([this] { ++started; });
    }
    game::BowlingCase* bowling = nullptr;
    GameObject* ball = nullptr;
    eng::Rigidbody* body = nullptr;
    int spawned = 0;
    int started = 0;
};

TEST(BowlingCase, OneBallWaitsAndRollsOutBackwards) {
    eng::test::TestWorld world;
    Case c;
    c.bowling->SpawnBall();
    c.bowling->SpawnBall();
    EXPECT_EQ(c.spawned, 1) << "a second spawn while a ball waits does nothing";
    EXPECT_TRUE(c.ball->ActiveSelf());
    // Kinematic while it waits, so physics does not push the ball around as it is moved into
    // place.
    EXPECT_TRUE(c.body->isKinematic);
    world.StepSeconds(1.2f);
    // The ball starts at z = -1 and comes to rest 0.3 further along the case's forward: -1 + 0.3 =
    // -0.7.
    EXPECT_NEAR(c.ball->GetTransform()->GetLocalPosition().z, -0.7f, 1e-4f);

    c.bowling->StartBall();
    EXPECT_EQ(c.started, 1);
    // The body has to be released, because a kinematic one would ignore the impulse.
    EXPECT_FALSE(c.body->isKinematic);
    world.StepSeconds(0.5f);
    EXPECT_LT(c.body->GetVelocity().z, -1.0f) << "the impulse goes against the case's forward";
    world.StepSeconds(5.0f);
    EXPECT_EQ(c.spawned, 1) << "with the default delay no ball comes back by itself";

    c.bowling->autoRespawnDelay = 1.0f;
    c.bowling->StartBall();
    // The two steps bracket the 1 s delay: nothing at 0.9 s, a new ball by 1.1 s.
    world.StepSeconds(0.9f);
    EXPECT_EQ(c.spawned, 1);
    world.StepSeconds(0.2f);
    EXPECT_EQ(c.spawned, 2);
    EXPECT_TRUE(c.bowling->IsBall());
}

// A spotter 2 m above three pins (the first at x = 0), moving 1 m down per cycle.
struct Spotter {
    // Builds pins and spotter fully wired. The lamp materials are members and the listeners
    // capture this, so the struct must outlive the cycle and stay in place.
    Spotter() {
        for (int i = 0; i < 3; ++i) {
            GameObject* pin = GameObject::Create("Pin" + std::to_string(i));
            pin->GetTransform()->SetPosition({float(i), 0, 0});
            pins.push_back(pin);
        }
        GameObject* go = GameObject::Create("Spotter");
        // Inactive until the pins, lamps and events are set, so the component wakes up with its
        // fields complete.
        go->SetActive(false);
        go->GetTransform()->SetPosition({0, 2, 0});
        red = GameObject::Create("Red", go->GetTransform())->AddComponent<eng::MeshRenderer>();
        green = GameObject::Create("Green", go->GetTransform())->AddComponent<eng::MeshRenderer>();
        spotter = go->AddComponent<game::PinSpotterHelper>();
        for (GameObject* pin : pins)
            spotter->pins.emplace_back(pin);
        spotter->redLamp = red;
        spotter->greenLamp = green;
        spotter->redLampMaterial = &redOn;
        spotter->greenLampMaterial = &greenOn;
        spotter->defaultLampMaterial = &off;
        // The vector points up, yet the cycle goes down by it: from y = 2 to 2 - 1 = 1, then back
        // to 2.
        spotter->moveVector = {0, 1, 0};
        spotter->allPinDropped.AddListener([this] { log += "all "; });
        spotter->onPinsSpawn.AddListener([this] { log += "spawn "; });
        spotter->onSpotterDown.AddListener([this] {
            log += "down ";
            // Recorded inside the event, because the spotter is back at the top by the time a test
            // can look.
            downAt = spotter->GetTransform()->GetPosition().y;
        });
        spotter->onBossCleared.AddListener([this] { log += "cleared "; });
        go->SetActive(true);
    }
    // Told apart by address, so their content does not matter.
    eng::Material redOn, greenOn, off;
    std::vector<GameObject*> pins;
    eng::MeshRenderer* red = nullptr;
    eng::MeshRenderer* green = nullptr;
    game::PinSpotterHelper* spotter = nullptr;
    std::string log;
    float downAt = 0.0f;
};

TEST(PinSpotter, APinMovedMoreThanSeventyMillimetresHasFallen) {
    struct Move {
        float by;
        bool allFell;
    };
    // The two values sit on either side of the limit: 0.07 still counts as standing, 0.071 as
    // fallen.
    for (const Move& m : {Move{0.07f, false}, Move{0.071f, true}}) {
        SCOPED_TRACE(m.by);
        eng::test::TestWorld world;
        Spotter s;
        EXPECT_EQ(s.spotter->StartPos(), Vector3(0, 2, 0)) << "its local position when made";
        // Pins 0 and 1 are shifted along different axes, so distance counts and not just x. Pin 2
        // is far off in both runs, which shows that one fallen pin does not make the verdict.
        s.pins[0]->GetTransform()->SetPosition({m.by, 0, 0});
        s.pins[1]->GetTransform()->SetPosition({1, m.by, 0});
        s.pins[2]->GetTransform()->SetPosition({2, 0, 5});
        s.spotter->SpawnPins();
        // About half of the cycle: the verdict is on the lamps and the pins are already dealt
        // with. The second step of the same length takes the spotter back up.
        world.StepSeconds(1.55f);
        // One lamp is lit at a time: green when all pins fell, red when some still stand. The
        // other shows the default material.
        EXPECT_EQ(s.red->GetSharedMaterial(), m.allFell ? &s.off : &s.redOn);
        EXPECT_EQ(s.green->GetSharedMaterial(), m.allFell ? &s.greenOn : &s.off);
        for (GameObject* pin : s.pins)
            EXPECT_EQ(pin->ActiveSelf(), !m.allFell);
        if (!m.allFell) {
            EXPECT_EQ(s.pins[2]->GetTransform()->GetPosition(), Vector3(2, 0, 0)) << "stood up again";
        }
        world.StepSeconds(1.55f);
        // The last word depends on the verdict: "all" when nothing is left standing, "spawn" when
        // the pins were set up again.
        EXPECT_EQ(s.log, m.allFell ? "down all " : "down spawn ");
        EXPECT_NEAR(s.downAt, 1.0f, 1e-5f);
        EXPECT_NEAR(s.spotter->GetTransform()->GetPosition().y, 2.0f, 1e-5f);
        EXPECT_EQ(s.red->GetSharedMaterial(), &s.off);
        EXPECT_EQ(s.green->GetSharedMaterial(), &s.off);
        EXPECT_FALSE(s.spotter->Spawned());
        // With all pins down no further cycle is allowed; otherwise the spotter is ready for the
        // next one.
        EXPECT_EQ(s.spotter->CanSpawn(), !m.allFell);
    }
}

TEST(PinSpotter, OneCycleAtATimeNoneAfterAllFellAndTheBossIsCarriedAway) {
    eng::test::TestWorld world;
    Spotter s;
    // A shift of 1 m is far over the limit, so the first cycle ends with all pins fallen.
    for (GameObject* pin : s.pins)
        pin->GetTransform()->SetPosition(pin->GetTransform()->GetPosition() + Vector3(0, 0, 1));
    s.spotter->SpawnPins();
    // Still inside the cycle of roughly 3 s, so the second request arrives while the first one is
    // running.
    world.StepSeconds(1.0f);
    s.spotter->SpawnPins();
    world.StepSeconds(2.2f);
    EXPECT_EQ(s.log, "down all ") << "a spawn during a cycle does nothing";
    s.spotter->SpawnPins();
    world.StepSeconds(3.2f);
    EXPECT_EQ(s.log, "down all ") << "after all fell no cycle runs";

    GameObject* bossObj = GameObject::Create("Boss");
    // The body sits on a child, so the test shows that clearing reaches the boss's limbs and not
    // just its root object.
    GameObject* limb = GameObject::Create("Limb", bossObj->GetTransform());
    limb->AddComponent<eng::SphereCollider>();
    auto* limbBody = limb->AddComponent<eng::Rigidbody>();
    limbBody->useGravity = false;
    s.spotter->boss = bossObj->AddComponent<game::MonsterController>();
    // Runs its own cycle even though SpawnPins is refused by now.
    s.spotter->ClearBoss();
    world.StepSeconds(1.55f);
    // At the bottom the limb no longer follows physics and the boss hangs under the spotter, so it
    // can be carried up with it.
    EXPECT_TRUE(limbBody->isKinematic);
    EXPECT_EQ(bossObj->GetTransform()->GetParent(), s.spotter->GetTransform());
    EXPECT_FALSE(bossObj->ActiveSelf());
    EXPECT_EQ(s.green->GetSharedMaterial(), &s.greenOn);
    // The cleared event waits for the way back up, so the log is unchanged at this point.
    EXPECT_EQ(s.log, "down all ");
    world.StepSeconds(1.55f);
    EXPECT_EQ(s.log, "down all cleared ");
    EXPECT_NEAR(s.spotter->GetTransform()->GetPosition().y, 2.0f, 1e-5f);
}

TEST(PinSpotter, ASpotterWithoutPinsIsNamed) {
    eng::test::TestWorld world;
    auto* spotter = GameObject::Create("Spotter")->AddComponent<game::PinSpotterHelper>();
    // Fatal, because the first entry is read next. An entry names the field that needs filling in.
    ASSERT_EQ(spotter->CheckData().size(), 1u);
    EXPECT_EQ(spotter->CheckData()[0].field, "pins");
}

} // namespace
