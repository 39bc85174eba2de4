// Spawners and collectors on the object pool: the capped spawner, the
// dispenser of trash and needed objects, the collector and its beam, the TNT
// queue, the catch zones, the glass sphere and the fall into place.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MechanicsRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/props/DetonateTnt.h"
#include "game/mechanics/spawners/Ball.h"
#include "game/mechanics/spawners/BeamTrigger.h"
#include "game/mechanics/spawners/BoxTriggerKinematic.h"
#include "game/mechanics/spawners/GetObjOnTrigger.h"
#include "game/mechanics/spawners/GlassSphere.h"
#include "game/mechanics/spawners/ObjectSpawner.h"
#include "game/mechanics/spawners/RandomFallAtPosition.h"
#include "game/mechanics/spawners/RemotePoolForUse.h"
#include "game/mechanics/spawners/SpawnObjPool.h"
#include "game/mechanics/spawners/TntSpawner.h"
#include "game/mechanics/spawners/TriggerCatcherDestroy.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using eng::ObjectPool;
using eng::Vector3;
using namespace game;

// A template body: an inactive object with a box, a body and the tag.
GameObject* BodyTemplate(const std::string& name, const std::string& tag = "Untagged") {
    // The template is switched off at the end so that it does not fall or collide itself; the
    // copies made from it are what the tests watch. A test that wants the object as a plain body
    // switches it on, as the box for the catch zone does.
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->AddComponent<eng::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    go->AddComponent<eng::Rigidbody>();
    go->SetActive(false);
    return go;
}

// A started spawner with a given cap, a crate template and a removal effect. Templates and spawner
// live in the rig's own world, so one case leaves nothing behind for the next.
struct SpawnerRig {
    eng::test::TestWorld world;
    // The member initialisers create objects, and members are initialised in the order they are
    // declared, so `world` has to stay above the templates.
    GameObject* crate = BodyTemplate("Crate");
    GameObject* puff = GameObject::Create("Puff");
    ObjectSpawner* spawner = nullptr;

    explicit SpawnerRig(int cap) {
        puff->SetActive(false);
        GameObject* go = GameObject::Create("Spawner");
        go->GetTransform()->SetPosition({0, 2, 0});
        spawner = go->AddComponent<ObjectSpawner>();
        spawner->objPrefab = crate;
        spawner->fxPrefab = puff;
        spawner->spawnPoint = go->GetTransform();
        spawner->maximumActiveObjects = cap;
        // One frame lets the component start before a test asks it for copies.
        world.StepFrames(1);
    }
    ObjectPool& Pool() { return ObjectPool::Current(); }
};

// What three spawns in a row leave behind for a cap. With 2 the third copy pushes out the first;
// with 0 a copy is removed as soon as it is made, giving three effects; a negative cap removes
// nothing.
struct CapCase {
    int cap;
    int live;  // copies alive after three spawns
    int puffs; // removal effects shown
};

// The two ways of spawning share the cap and the list but differ in how a copy ends: SpawnObject
// takes copies from the pool and gives them back, Spawn makes plain copies that are destroyed.
TEST(ObjectSpawner, TheCopyOverTheCapRemovesTheOldestWithAnEffect) {
    for (const CapCase& c : {CapCase{2, 2, 1}, CapCase{0, 0, 3}, CapCase{-1, 3, 0}}) {
        for (bool pooled : {true, false}) {
            SCOPED_TRACE("cap " + std::to_string(c.cap) + (pooled ? ", pooled" : ", plain copies"));
            SpawnerRig r(c.cap);
            // References that turn null when their object is destroyed, so the first copy can
            // still be asked about after its removal. A raw pointer would dangle in the plain
            // case.
            std::vector<eng::Ref<GameObject>> made;
            for (int i = 0; i < 3; ++i) {
                pooled ? r.spawner->SpawnObject() : r.spawner->Spawn();
                std::vector<GameObject*> live = r.spawner->CurrObj();
                // The list runs from oldest to newest, so the copy just made is at the back. With
                // a cap of 0 the list is empty again by now and nothing is recorded.
                if (!live.empty()) made.emplace_back(live.back());
            }
            EXPECT_EQ(int(r.spawner->CurrObj().size()), c.live);
            // The effects come from the pool in both modes, so its count of puffs holds for plain
            // copies too. It has to be read before their 2 s run out.
            EXPECT_EQ(r.Pool().SpawnedCount(r.puff), c.puffs);
            if (c.cap == 2) {
                // The first copy went: back to the pool, or destroyed when it was a plain copy.
                ASSERT_EQ(made.size(), size_t(3));
                EXPECT_EQ(r.spawner->CurrObj().front(), made[1].Get());
                // Destruction takes effect with the next frame, so the reference is checked after
                // a step.
                r.world.StepFrames(1);
                if (pooled) {
                    ASSERT_TRUE(made[0]);
                    EXPECT_FALSE(r.Pool().IsSpawned(made[0].Get()));
                    EXPECT_FALSE(made[0]->ActiveSelf());
                } else {
                    EXPECT_TRUE(made[0] == nullptr);
                }
            }
            // Each effect goes back after 2 s.
            r.world.StepSeconds(2.1f);
            EXPECT_EQ(r.Pool().SpawnedCount(r.puff), 0);
        }
    }
}

// The list holds hand-outs rather than objects. Once a copy is put away by someone else its entry
// is dead, even if the pool later hands out the same object, and it no longer counts towards the
// cap or raises an effect.
TEST(ObjectSpawner, CopiesTakenAwayElsewhereLeaveTheListAndAreNeverRemovedAgain) {
    SpawnerRig r(2);
    r.spawner->SpawnObject();
    r.spawner->SpawnObject();
    std::vector<GameObject*> first = r.spawner->CurrObj();
    // A catcher puts the oldest away; the next spawn hands that very object out again.
    r.Pool().Despawn(first[0]);
    r.spawner->SpawnObject();
    std::vector<GameObject*> now = r.spawner->CurrObj();
    // With A and B made and A put away, the third spawn gets A back. The old entry for A is gone
    // and the new one stands last, so the list reads B, A and the cap of 2 is not exceeded.
    ASSERT_EQ(now.size(), size_t(2));
    EXPECT_EQ(now[0], first[1]);
    EXPECT_EQ(now[1], first[0]); // the same object, a new hand-out
    // Over the cap the oldest of this spawner's own hand-outs goes, not the reused object.
    eng::Destroy(now[0]);
    r.world.StepFrames(1);
    // B is destroyed, so this spawn makes the list A, C and stays within the cap. The next one
    // adds D and pushes out A, now the oldest.
    r.spawner->SpawnObject();
    r.spawner->SpawnObject();
    // A is back in the pool, so D is a different object: the new copy is taken before the oldest
    // is returned. In the other order the pool could have handed A straight out again.
    EXPECT_TRUE(r.Pool().IsSpawned(first[0]) == false);
    EXPECT_EQ(r.spawner->CurrObj().size(), size_t(2));
    // One effect for the one copy removed by the cap; the copies put away or destroyed from
    // outside raised none.
    EXPECT_EQ(r.Pool().SpawnedCount(r.puff), 1);
}

// A cap of -1 keeps both copies. The push shows in the velocity at once, without a physics step: 3
// along z on a body of 1 kg gives 3 for the oldest copy and leaves the newer one at rest.
TEST(ObjectSpawner, AddForceCurObjPushesTheOldestCopy) {
    SpawnerRig r(-1);
    r.spawner->vector = {0, 0, 3};
    r.spawner->SpawnObject();
    r.spawner->SpawnObject();
    r.spawner->AddForceCurObj();
    std::vector<GameObject*> live = r.spawner->CurrObj();
    EXPECT_NEAR(live[0]->GetComponent<eng::Rigidbody>()->GetVelocity().z, 3.0f, 1e-4f);
    EXPECT_NEAR(live[1]->GetComponent<eng::Rigidbody>()->GetVelocity().z, 0.0f, 1e-4f);
}

// ---- the dispenser ----

class DispenserRig : public mechtest::RoomRig {
public:
    // Builds a room with a dispenser, two planks as the needed objects, a trigger for a hand to
    // hold and a collector linked back to the dispenser. A test that needs different data changes
    // it before Begin.
    DispenserRig() {
        trash = BodyTemplate("Trash", "trash");
        GameObject* go = Object("Dispenser");
        go->GetTransform()->SetLocalPosition({0, 2, 3});
        auto* pool = go->AddComponent<SpawnObjPool>();
        pool->trashObjects.emplace_back(trash);
        pool->spawnPoint = go->GetTransform();
        pool->_curStage = room->GetComponent<Stage>();
        for (const char* name : {"Plank1", "Plank2"}) {
            GameObject* plank = Object(name);
            // The planks start small and away from their spot, so that the flight shows in both
            // scale and position.
            plank->GetTransform()->SetLocalScale({0.2f, 0.2f, 0.2f});
            GameObject* spot = Object(std::string(name) + "Spot");
            spot->GetTransform()->SetLocalPosition({1, 1, 3});
            plank->AddComponent<RandomFallAtPosition>()->_targetTransform = spot->GetTransform();
            // Hidden until a step of the dispenser brings them out.
            plank->SetActive(false);
            pool->necessaryObjects.emplace_back(plank);
        }
        held = Add<MechTrigger>("Held", MechColor::blue);
        GameObject* bin = Object("Bin");
        auto* collector = bin->AddComponent<GetObjOnTrigger>();
        collector->tag = "trash";
        // Through this link the collector tells the dispenser that the trash is gone, which sets
        // spawnCassete there.
        collector->_spawnObjPool = pool;
    }
    // The room has to be started before the components are looked up and the listeners added,
    // since these must reach the live room that the steps are played in.
    void Begin() {
        Start();
        dispenser = Live<SpawnObjPool>("Dispenser");
        collector = Live<GetObjOnTrigger>("Bin");
        dispenser->OnBridgeCom.AddListener([this] { ++bridgeCom; });
        dispenser->OnTrashSpawn.AddListener([this] { ++trashSpawn; });
        dispenser->OnSpawnCassete.AddListener([this] { ++cassette; });
    }
    // Counts the copies that are out of the pool now. Pieces the collector has given back drop
    // out, so this is not the total ever made.
    int Trash() const { return ObjectPool::Current().SpawnedCount(trash); }

    GameObject* trash = nullptr;
    MechTrigger* held = nullptr;
    SpawnObjPool* dispenser = nullptr;
    GetObjOnTrigger* collector = nullptr;
    int bridgeCom = 0, trashSpawn = 0, cassette = 0;
};

// Spawn is one step of the dispenser. The order tested is trash, trash, trash, plank 1, trash,
// plank 2; the last plank completes the bridge, sends the hands home and starts the pouring of
// trash.
TEST(SpawnObjPool, ThreeTrashThenNeededAndTrashAlternateThenTheTrashPoursOut) {
    DispenserRig r;
    r.Begin();
    // A hand has to be holding something before the last plank, or its being sent home could not
    // be seen.
    ASSERT_TRUE(r.Reach(r.rig.blue, r.Live<MechTrigger>("Held")));
    GameObject* plank1 = r.LiveObject("Plank1");
    GameObject* plank2 = r.LiveObject("Plank2");

    // Steps 1 to 3 give trash, each followed by a 1 s cooldown in which a step does nothing.
    for (int step = 1; step <= 3; ++step) {
        r.dispenser->Spawn();
        EXPECT_EQ(r.Trash(), step);
        r.Step(0.9f);
        // This step falls inside the cooldown and is dropped. It does not restart the wait either:
        // 0.2 s later, 1.1 s after the step that counted, the next one works.
        r.dispenser->Spawn();
        EXPECT_EQ(r.Trash(), step);
        r.Step(0.2f);
    }
    // Step 4 gives plank 1, with no cooldown: step 5 gives trash at once.
    r.dispenser->Spawn();
    EXPECT_TRUE(plank1->ActiveSelf());
    EXPECT_FALSE(plank2->ActiveSelf());
    EXPECT_EQ(r.Trash(), 3);
    r.dispenser->Spawn();
    EXPECT_EQ(r.Trash(), 4);
    EXPECT_EQ(r.bridgeCom, 0);
    // Step 5 gave trash and started a cooldown, so the last plank has to wait for it.
    r.Step(1.1f);
    // Step 6 gives plank 2, the last one.
    r.dispenser->Spawn();
    EXPECT_TRUE(plank2->ActiveSelf());
    EXPECT_TRUE(r.dispenser->bridgeComplite);
    EXPECT_EQ(r.bridgeCom, 1);
    // Both hands are sent home.
    EXPECT_TRUE(r.rig.blue->IsReturning());
    // The planks fly into their place.
    r.Step(0.6f);
    // The flight ends exactly on the target, so position and scale are compared without a
    // tolerance.
    EXPECT_EQ(plank1->GetTransform()->GetLocalPosition(), Vector3(1, 1, 3));
    EXPECT_EQ(plank1->GetTransform()->GetLocalScale(), Vector3(1, 1, 1));
    // 50 more pieces, 0.1 s apart; OnTrashSpawn after the last wait.
    r.Step(4.2f);
    // 4.8 s have passed since step 6, and 50 pieces at 0.1 s take 5 s, so the pouring is still
    // going on. The next 0.3 s bring it to 5.1 s.
    EXPECT_EQ(r.trashSpawn, 0);
    EXPECT_LT(r.Trash(), 4 + 50);
    r.Step(0.3f);
    EXPECT_EQ(r.Trash(), 4 + 50);
    EXPECT_EQ(r.trashSpawn, 1);
    EXPECT_EQ(r.bridgeCom, 1);
}

TEST(SpawnObjPool, OnceTheCollectorIsEmptyAStepSendsTheHandsHomeAndRaisesOnSpawnCassete) {
    DispenserRig r;
    r.Begin();
    // With no planks left and the bridge marked complete, the dispenser stands where the last
    // plank would have left it, but without having started the pouring. That keeps the number of
    // pieces at two.
    r.dispenser->necessaryObjects.clear();
    r.dispenser->bridgeComplite = true;
    r.dispenser->Spawn();
    r.Step(1.1f);
    r.dispenser->Spawn();
    std::vector<GameObject*> pieces;
    for (eng::Transform* t : r.dispenser->GetTransform()->Children())
        if (t->GetGameObject()->CompareTag("trash")) pieces.push_back(t->GetGameObject());
    // The copies are children of the dispenser, which is how they are found here. They are handed
    // to the collector directly, so the test does not depend on where they fall.
    ASSERT_EQ(pieces.size(), size_t(2));
    for (GameObject* piece : pieces)
        r.collector->OnTriggerEnter(piece->GetComponent<eng::BoxCollider>());

    r.collector->DestroyObj();
    EXPECT_FALSE(r.dispenser->spawnCassete); // one is left
    // Longer than the collector's cooldown of 0.05 s; a call made sooner would remove nothing.
    r.Step(0.1f);
    r.collector->DestroyObj();
    // Removing the last listed piece is what sets the flag; no further call on an empty collector
    // is needed.
    EXPECT_TRUE(r.dispenser->spawnCassete);

    ASSERT_TRUE(r.Reach(r.rig.blue, r.Live<MechTrigger>("Held")));
    // Lets the cooldown of the second trash step run out, so that the next step is not dropped.
    r.Step(1.1f);
    const int trash = r.Trash();
    r.dispenser->Spawn();
    EXPECT_EQ(r.cassette, 1);
    // In this state a step raises the event in place of giving trash, so the count stays the same.
    EXPECT_EQ(r.Trash(), trash);
    EXPECT_TRUE(r.rig.blue->IsReturning());
}

// ---- the collector and its beam ----

struct CollectorRig {
    eng::test::TestWorld world;
    GetObjOnTrigger* collector = nullptr;
    // Declared below `world` because its initialiser creates an object, and above `pieces`, which
    // the constructor fills with copies of it.
    GameObject* junk = BodyTemplate("Junk", "trash");
    std::vector<GameObject*> pieces;
    int over = 0;

    // The copies stand 1 apart, so their 0.2 boxes do not touch. The bin has no collider here, so
    // pieces enter it through Enter() and not by the physics. The rotation is written w first, so
    // {1, 0, 0, 0} means no rotation.
    explicit CollectorRig(int count) {
        collector = GameObject::Create("Bin")->AddComponent<GetObjOnTrigger>();
        collector->tag = "trash";
        collector->OnTrashIsOver.AddListener([this] { ++over; });
        for (int i = 0; i < count; ++i)
            pieces.push_back(ObjectPool::Current().Spawn(junk, {float(i), 0, 0}, {1, 0, 0, 0}));
        world.StepFrames(1);
    }
    void Enter(GameObject* go) { collector->OnTriggerEnter(go->GetComponent<eng::Collider>()); }
};

// The list takes objects with the collector's tag and ignores a second entry of the same one, as
// happens when an object touches a zone again. Of the four entries below two are kept.
TEST(GetObjOnTrigger, ListsItsTagOnceAndRemovesOneObjectPerCooldown) {
    CollectorRig r(2);
    GameObject* other = GameObject::Create("Other");
    other->SetTag("box");
    other->AddComponent<eng::BoxCollider>();
    r.Enter(other);
    r.Enter(r.pieces[0]);
    r.Enter(r.pieces[0]);
    r.Enter(r.pieces[1]);
    ASSERT_EQ(r.collector->Collected().size(), size_t(2));

    // Two calls within 0.05 s remove one object: the last one listed.
    r.collector->DestroyObj();
    // No time has passed since the first call, so this one is inside the cooldown and leaves the
    // list alone.
    r.collector->DestroyObj();
    EXPECT_EQ(r.collector->Collected().size(), size_t(1));
    EXPECT_FALSE(ObjectPool::Current().IsSpawned(r.pieces[1]));
    EXPECT_TRUE(ObjectPool::Current().IsSpawned(r.pieces[0]));
    r.world.StepSeconds(0.06f);
    r.collector->DestroyObj();
    EXPECT_TRUE(r.collector->Collected().empty());
    // Removing the last object does not raise OnTrashIsOver. The event comes from a call that
    // finds the list already empty, and the next line shows that such a call is not held back by
    // the cooldown.
    EXPECT_EQ(r.over, 0);
    r.collector->DestroyObj();
    EXPECT_EQ(r.over, 1);

    // An object leaving the zone, or put away elsewhere, is no longer listed.
    GameObject* back = ObjectPool::Current().Spawn(r.junk, {0, 0, 0}, {1, 0, 0, 0});
    r.Enter(back);
    r.collector->OnTriggerExit(back->GetComponent<eng::Collider>());
    EXPECT_TRUE(r.collector->Collected().empty());
    r.Enter(back);
    // Putting an object away sends no exit to the collector, so the list has to notice by itself
    // that the object is no longer handed out.
    ObjectPool::Current().Despawn(back);
    EXPECT_TRUE(r.collector->Collected().empty());
}

// With four pieces the removals fall at about 0.10, 0.15, 0.20 and 0.25 s. The checks at 0.08,
// 0.13 and 0.33 s lie between or after them, so a frame of delay does not change the result.
TEST(BeamTrigger, EmptiesTheCollectorAboutEvery50MsAfterAFirstTenth) {
    CollectorRig r(4);
    for (GameObject* piece : r.pieces)
        r.Enter(piece);
    GameObject::Create("Beam")->AddComponent<BeamTrigger>()->getObj = r.collector;
    r.world.StepSeconds(0.08f);
    EXPECT_EQ(r.collector->Collected().size(), size_t(4));
    r.world.StepSeconds(0.05f);
    EXPECT_EQ(r.collector->Collected().size(), size_t(3));
    r.world.StepSeconds(0.2f);
    EXPECT_TRUE(r.collector->Collected().empty());
    // The routines still pending when the last one went each find nothing.
    r.world.StepSeconds(0.2f);
    // Calls that were already waiting find the list empty and raise the event. The last check
    // shows that this dies out instead of going on for as long as the beam exists.
    EXPECT_GT(r.over, 0);
    const int over = r.over;
    r.world.StepSeconds(0.2f);
    EXPECT_EQ(r.over, over);
}

// ---- TNT ----

class TntRig : public mechtest::RoomRig {
public:
    // The spawner and its queue sit on one object, the chute. A spawned charge is put into the
    // queue through forUse, and the tests set charges off through the queue.
    TntRig() {
        charge = BodyTemplate("Charge", "Tnt");
        charge->AddComponent<DetonateTnt>();
        GameObject* go = Object("Chute");
        go->GetTransform()->SetLocalPosition({0, 2, 3});
        auto* spawner = go->AddComponent<TntSpawner>();
        spawner->objPrefab = charge;
        spawner->spawnPoint = go->GetTransform();
        spawner->forUse = go->AddComponent<RemotePoolForUse>();
    }
    void Begin() {
        Start();
        spawner = Live<TntSpawner>("Chute");
        queue = Live<RemotePoolForUse>("Chute");
        // Added after Start, on the live queue, so the count covers the events of the running
        // room.
        queue->OnEndedEvent.AddListener([this] { ++ended; });
    }
    // New copies are added as the last child of the spawner, so the last child is the charge
    // spawned most recently. The result is null when there are no children.
    GameObject* Newest() {
        GameObject* newest = nullptr;
        for (eng::Transform* c : spawner->GetTransform()->Children())
            newest = c->GetGameObject();
        return newest;
    }

    GameObject* charge = nullptr;
    TntSpawner* spawner = nullptr;
    RemotePoolForUse* queue = nullptr;
    int ended = 0;
};

// Charges leave the queue in the order they were spawned. A detonated charge is destroyed and not
// given back to the pool, so the next spawn has to make a new copy.
TEST(RemotePoolForUse, QueuedChargesGoOffOldestFirstAndADestroyedChargeIsNeverHandedOutAgain) {
    TntRig r;
    r.Begin();
    r.spawner->SpawnTnt();
    eng::Ref<GameObject> first = r.Newest();
    r.spawner->SpawnTnt();
    eng::Ref<GameObject> second = r.Newest();
    ASSERT_NE(first.Get(), second.Get());
    r.Step(0.3f); // the bodies fall
    // The position is relative to the chute, where the charge started at 0, so a negative y means
    // it has fallen.
    EXPECT_LT(second->GetTransform()->GetLocalPosition().y, -0.1f);

    r.queue->UseFirst();
    EXPECT_EQ(r.ended, 0);
    // UseFirst takes the charge off the queue at once, but the object itself goes with the next
    // step.
    r.Step(0.02f);
    EXPECT_TRUE(first == nullptr);
    EXPECT_TRUE(second);
    // A new charge is a fresh copy, never the destroyed one.
    r.spawner->SpawnTnt();
    eng::Ref<GameObject> third = r.Newest();
    EXPECT_NE(third.Get(), second.Get());

    r.queue->UseFirst();
    EXPECT_EQ(r.ended, 0);
    r.queue->UseFirst();
    // The event belongs to the use that empties the queue: two charges were waiting, and the first
    // of the two uses raised nothing.
    EXPECT_EQ(r.ended, 1);
    r.Step(0.02f);
    EXPECT_TRUE(second == nullptr);
    EXPECT_TRUE(third == nullptr);
    // An empty queue does nothing and raises nothing.
    r.queue->UseFirst();
    EXPECT_EQ(r.ended, 1);
}

// A queued detonation belongs to one hand-out of a charge, not to the object. The queue here ends
// up as caught, destroyed, caught again, and the first two entries must be spent without setting
// anything off.
TEST(RemotePoolForUse, ADetonationWhoseChargeIsGoneDoesNothing) {
    TntRig r;
    r.Begin();
    r.spawner->SpawnTnt();
    eng::Ref<GameObject> caught = r.Newest();
    r.spawner->SpawnTnt();
    eng::Ref<GameObject> destroyed = r.Newest();
    // One charge falls into a catcher, the other is destroyed by something else.
    auto* catcher = GameObject::Create("Pit")->AddComponent<TriggerCatcherDestroy>();
    catcher->CompareWithTag = "Tnt";
    // The catcher puts the charge back into the pool instead of destroying it, which is why the
    // next spawn can return the same object.
    catcher->OnTriggerEnter(caught->GetComponent<eng::Collider>());
    eng::Destroy(destroyed.Get());
    r.Step(0.02f);
    // The caught charge comes out again, queued anew.
    r.spawner->SpawnTnt();
    ASSERT_EQ(r.Newest(), caught.Get());
    // Entries stay queued when their charge goes away, so the two dead ones still count and each
    // uses up a turn.
    ASSERT_EQ(r.queue->Count(), 3);
    r.queue->UseFirst(); // the first hand-out of the caught charge: nothing
    r.queue->UseFirst(); // the destroyed one: nothing
    r.Step(0.02f);
    // The object is live again by now, so an entry that merely asked whether its object exists
    // would have blown it up here.
    EXPECT_TRUE(caught);
    r.queue->UseFirst();
    r.Step(0.02f);
    EXPECT_TRUE(caught == nullptr);
    EXPECT_EQ(r.ended, 1);
}

TEST(TntSpawner, SpawnTntAndForceThrowsTheChargeAlongTheSpawnersUp) {
    TntRig r;
    r.Begin();
    r.spawner->GetTransform()->SetLocalEulerAngles({0, 0, 90}); // its up points along -x
    r.spawner->SpawnTntAndForce(nullptr);
    GameObject* charge = r.Newest();
    // The charge takes over the rotation of the spawner, not just its position.
    EXPECT_EQ(charge->GetTransform()->GetRotation(), r.spawner->GetTransform()->GetRotation());
    const Vector3 v = charge->GetComponent<eng::Rigidbody>()->GetVelocity();
    EXPECT_NEAR(v.x, -TntSpawner::ForceImpulse, 1e-3f); // impulse 10 on a body of 1 kg
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    // A thrown charge is queued for detonation like a dropped one.
    EXPECT_EQ(r.queue->Count(), 1);
}

// The queue holds completions as well as charges. The entry of the destroyed object comes first
// and is spent without effect, so the second use is the one that completes `kept`.
TEST(RemotePoolForUse, AQueuedCompletionForceCompletesItsObjectUnlessItIsGone) {
    eng::test::TestWorld world;
    auto* queue = GameObject::Create("Queue")->AddComponent<RemotePoolForUse>();
    auto* kept = GameObject::Create("Kept")->AddComponent<ActionObject>();
    kept->type = ActionType::completeEvent;
    auto* gone = GameObject::Create("Gone")->AddComponent<ActionObject>();
    int completed = 0;
    kept->OnComplete.AddListener([&] { ++completed; });
    queue->AddEventToPool(gone);
    queue->AddEventToPool(kept);
    // Destroyed at once rather than at the end of a frame, since no frame is stepped before the
    // queue is used.
    eng::DestroyImmediate(gone->GetGameObject());
    queue->UseFirst();
    queue->UseFirst();
    EXPECT_EQ(completed, 1);
}

// ---- catch zones, the sphere, the fall ----

TEST(BoxTriggerKinematic, AFallingBoxIsCaughtAndCarriedUntilReleased) {
    eng::test::TestWorld world;
    GameObject* plank = GameObject::Create("Plank");
    plank->GetTransform()->SetPosition({0, 1, 0});
    plank->AddComponent<eng::BoxCollider>()->size = {0.5f, 0.06f, 0.5f};
    // A child of the plank, so moving the plank moves the zone and whatever the zone carries.
    GameObject* zoneObj = GameObject::Create("Zone", plank->GetTransform());
    // The plank's top is at y = 1.03 and the zone spans 1.03 to 1.09, a thin layer lying right on
    // it. A falling box meets the zone before the plank.
    zoneObj->GetTransform()->SetLocalPosition({0, 0.06f, 0});
    auto* zoneCollider = zoneObj->AddComponent<eng::BoxCollider>();
    zoneCollider->size = {0.45f, 0.06f, 0.45f};
    zoneCollider->isTrigger = true;
    auto* zone = zoneObj->AddComponent<BoxTriggerKinematic>();
    zone->compareWithTag = "Box";
    zone->ReleaseBoxes(); // nothing caught: nothing happens

    GameObject* ball = GameObject::Create("Ball");
    // Ball and box fall side by side from the same height, so the tag is what decides which of
    // them is caught.
    ball->GetTransform()->SetPosition({0.1f, 2.2f, 0});
    ball->AddComponent<eng::SphereCollider>()->radius = 0.1f;
    ball->AddComponent<eng::Rigidbody>();
    GameObject* box = BodyTemplate("Box", "Box");
    box->GetTransform()->SetPosition({-0.1f, 2.2f, 0});
    box->SetActive(true);
    world.StepSeconds(1.0f);
    // The untagged ball lies on the plank; the box hangs in the zone, frozen, a child of it.
    ASSERT_EQ(zone->KinematicBoxes().size(), size_t(1));
    EXPECT_TRUE(box->GetComponent<eng::Rigidbody>()->isKinematic);
    EXPECT_EQ(box->GetTransform()->GetParent(), zoneObj->GetTransform());
    // The box is 0.2 high, so its centre is near 1.19 when its underside first touches the zone,
    // and somewhat lower by the distance fallen in one physics step. The bounds allow for that.
    const float y = box->GetTransform()->GetPosition().y;
    EXPECT_GT(y, 1.03f);
    EXPECT_LT(y, 1.25f);
    EXPECT_EQ(ball->GetTransform()->GetParent(), nullptr);
    // The zone moves: the box goes with it.
    plank->GetTransform()->SetPosition({1, 1, 0});
    world.StepFrames(2);
    // The box was caught at x = -0.1 and the plank moved by 1.
    EXPECT_NEAR(box->GetTransform()->GetPosition().x, 0.9f, 0.05f);

    zone->ReleaseBoxes();
    EXPECT_TRUE(zone->KinematicBoxes().empty());
    EXPECT_EQ(box->GetTransform()->GetParent(), nullptr);
    // The tag is cleared on release. The box is still inside the zone at that moment, and with its
    // old tag it would count as a new catch.
    EXPECT_EQ(box->GetTag(), "Untagged");
    plank->GetTransform()->SetPosition({3, 1, 0}); // out from under it
    world.StepSeconds(0.5f);
    // The body is dynamic again: in half a second it falls more than a metre from about 1.1.
    EXPECT_LT(box->GetTransform()->GetPosition().y, 0.5f);
    EXPECT_TRUE(zone->KinematicBoxes().empty());
}

TEST(Ball, RestsWhilePutAwayAndRollsWhenHandedOut) {
    eng::test::TestWorld world;
    GameObject* templ = BodyTemplate("Ball");
    auto* ball = templ->AddComponent<Ball>();
    ball->rb = templ->GetComponent<eng::Rigidbody>();
    // The template is made kinematic on purpose, so that a free copy proves the hand-out released
    // it and did not just inherit the setting.
    templ->GetComponent<eng::Rigidbody>()->isKinematic = true;
    GameObject* copy = ObjectPool::Current().Spawn(templ, {0, 1, 0}, {1, 0, 0, 0});
    EXPECT_FALSE(copy->GetComponent<eng::Rigidbody>()->isKinematic);
    ObjectPool::Current().Despawn(copy);
    EXPECT_TRUE(copy->GetComponent<eng::Rigidbody>()->isKinematic);
}

// Breaking replaces the sphere by a copy of the broken object and moves the held object up to the
// sphere's parent, so that it outlives the sphere.
TEST(GlassSphere, BreakingLeavesTheBrokenCopyAndTheHeldObjectInPlace) {
    eng::test::TestWorld world;
    GameObject* shards = GameObject::Create("Shards");
    shards->SetActive(false);
    GameObject* yard = GameObject::Create("Yard");
    GameObject* sphereObj = GameObject::Create("Sphere", yard->GetTransform());
    sphereObj->GetTransform()->SetLocalPosition({1, 1, 0});
    // Turned so that the last check means something: the broken copy takes the sphere's position
    // but not its rotation.
    sphereObj->GetTransform()->SetLocalEulerAngles({0, 40, 0});
    GameObject* cassette = GameObject::Create("Cassette", sphereObj->GetTransform());
    cassette->GetTransform()->SetLocalPosition({0, 0.1f, 0});
    auto* sphere = sphereObj->AddComponent<GlassSphere>();
    sphere->breakingObj = shards;
    sphere->cassate = cassette;
    // World position, noted before the break. The held object changes parent, so its local
    // position would not be comparable.
    const Vector3 held = cassette->GetTransform()->GetPosition();
    eng::Ref<GameObject> whole = sphereObj;

    sphere->Breaking();
    world.StepFrames(1);
    EXPECT_TRUE(whole == nullptr);
    EXPECT_EQ(cassette->GetTransform()->GetParent(), yard->GetTransform());
    EXPECT_EQ(cassette->GetTransform()->GetPosition(), held);
    GameObject* copy = world.Find("Shards(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform()->GetPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(copy->GetTransform()->GetRotation(), eng::Quaternion(1, 0, 0, 0));
}

// Runs the fall to its end and also cuts it short halfway. Both ways must finish in the same place
// with the same shake after it, so KillAnim completes the flight rather than leaving the plank in
// the air.
TEST(RandomFallAtPosition, FliesIntoPlaceOrEndsAtOnceAndSettlesWithASmallShake) {
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "KillAnim" : "played");
        eng::test::TestWorld world;
        GameObject* spot = GameObject::Create("Spot");
        spot->GetTransform()->SetLocalPosition({2, 1, 0});
        spot->GetTransform()->SetLocalEulerAngles({0, 90, 0});
        GameObject* plank = GameObject::Create("Plank");
        plank->GetTransform()->SetLocalScale({0.1f, 0.1f, 0.1f});
        auto* fall = plank->AddComponent<RandomFallAtPosition>();
        fall->_targetTransform = spot->GetTransform();
        fall->Fall();
        // About halfway through the flight, so x has to be clearly between the start at 0 and the
        // target at 2.
        world.StepSeconds(0.25f);
        EXPECT_GT(plank->GetTransform()->GetLocalPosition().x, 0.1f);
        EXPECT_LT(plank->GetTransform()->GetLocalPosition().x, 1.9f);
        if (cut)
            fall->KillAnim();
        else
            world.StepSeconds(0.3f);
        EXPECT_EQ(plank->GetTransform()->GetLocalPosition(), Vector3(2, 1, 0));
        EXPECT_EQ(plank->GetTransform()->GetLocalScale(), Vector3(1, 1, 1));
        // The small shake runs after the snap to the target's rotation, and ends there.
        EXPECT_TRUE(eng::Tweens::IsTweening(plank->GetTransform()));
        world.StepSeconds(0.6f);
        EXPECT_FALSE(eng::Tweens::IsTweening(plank->GetTransform()));
        // The shake moves the rotation about and has to give back the target's 90 degrees when it
        // ends.
        EXPECT_NEAR(plank->GetTransform()->GetLocalEulerAngles().y, 90.0f, 1e-3f);
    }
}

} // namespace

// ---- designer data ----

// The error lines logged so far (about one component type, when given).
std::vector<std::string> Errors(const eng::test::TestWorld& world, const std::string& about = "") {
    // Keeps the order of the log and takes errors alone, so warnings do not disturb the exact
    // counts in the tests below.
    std::vector<std::string> out;
    for (const auto& e : world.log.Entries())
        if (e.level == eng::LogLevel::Error && e.text.find(about) != std::string::npos) out.push_back(e.text);
    return out;
}

TEST(SpawnerData, ASpawnerWithoutItsPointOrTemplateSaysSoOnceAndStaysIdle) {
    // One missing reference and the message it must cause. The pointer to member lets the loop
    // clear a field chosen by the table.
    struct Case {
        eng::Ref<eng::Transform> ObjectSpawner::*ref; // nullptr: the template instead
        const char* error;
    };
    const Case cases[] = {
        {&ObjectSpawner::spawnPoint,
         "Spawner/ObjectSpawner.spawnPoint: set it to the transform where new copies appear"},
        {nullptr, "Spawner/ObjectSpawner.objPrefab: set it to the prefab or object to copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        eng::test::TestWorld world;
        GameObject* go = GameObject::Create("Spawner");
        auto* spawner = go->AddComponent<ObjectSpawner>();
        // Both references are set first and one is then cleared, so that exactly one is missing
        // and a single error is expected.
        spawner->objPrefab = BodyTemplate("Crate");
        spawner->spawnPoint = go->GetTransform();
        if (c.ref)
            spawner->*c.ref = nullptr;
        else
            spawner->objPrefab = nullptr;
        // The references are checked when the component starts, in this first frame, before
        // anything is spawned.
        world.StepFrames(1);
        ASSERT_EQ(Errors(world).size(), size_t(1));
        EXPECT_EQ(Errors(world)[0], c.error);
        spawner->SpawnObject();
        spawner->Spawn();
        EXPECT_TRUE(spawner->CurrObj().empty());
        // The spawn calls above return quietly; the message is not repeated for each attempt.
        EXPECT_EQ(Errors(world).size(), size_t(1));
    }
}

// Takes away the trash templates, the collector's link and the fall of plank 1, then plays the
// steps. Missing data must cost just the part that needs it: the order of the steps and the
// showing of the plank go on.
TEST(SpawnerData, ADispenserWorksOnWithWhatItHas) {
    DispenserRig r;
    r.room->GetTransform()
        ->Find("Dispenser")
        ->GetGameObject()
        ->GetComponent<SpawnObjPool>()
        ->trashObjects.clear();
    r.room->GetTransform()->Find("Bin")->GetGameObject()->GetComponent<GetObjOnTrigger>()->_spawnObjPool =
        nullptr;
    GameObject* plank = r.room->GetTransform()->Find("Plank1")->GetGameObject();
    // Removed at once and before Begin, so that the dispenser already finds the component missing
    // when it starts.
    eng::DestroyImmediate(plank->GetComponent<RandomFallAtPosition>());
    r.Begin();
    // The search is case-sensitive, so a line that merely names the collector's _spawnObjPool
    // field is not counted here.
    const std::vector<std::string> errors = Errors(r.rig.world, "SpawnObjPool");
    ASSERT_EQ(errors.size(), size_t(2));
    EXPECT_NE(errors[0].find("Dispenser/SpawnObjPool.trashObjects: add the trash templates"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("Dispenser/SpawnObjPool.necessaryObjects[0]: add a RandomFallAtPosition"),
              std::string::npos)
        << errors[1];
    // Trash steps are counted, spawn nothing and log nothing more; the plank is shown where it stands.
    GameObject* live = r.LiveObject("Plank1");
    const Vector3 at = live->GetTransform()->GetLocalPosition();
    for (int step = 0; step < 3; ++step) {
        r.dispenser->Spawn();
        r.Step(1.1f);
    }
    // Three steps without any templates still use up the trash due before the first plank, so step
    // 4 brings the plank as usual.
    EXPECT_EQ(r.dispenser->countObjNeedSpawn, 0);
    r.dispenser->Spawn();
    EXPECT_TRUE(live->ActiveSelf());
    r.Step(0.6f);
    EXPECT_EQ(live->GetTransform()->GetLocalPosition(), at);
    // The plank shown has left the list, and plank 2 is the one still to come.
    EXPECT_EQ(r.dispenser->necessaryObjects.size(), size_t(1));
    EXPECT_EQ(Errors(r.rig.world, "SpawnObjPool").size(), size_t(2));
}
