/*
 * Checks how ObjectPool hands out copies of a template, takes them back and reuses them. Spawn
 * activates a put-away copy or makes a new one, and Despawn deactivates it and keeps it for later.
 * PooledBall writes its callbacks to a shared list, from which the tests read their order. The
 * pool also has to cope with copies destroyed behind its back, delayed despawns and objects it did
 * not create.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Poolable.h"
#include "support/TestWorld.h"

using namespace eng;

// Global because the pool creates the component copies itself, so a test has no chance to hand
// them a list of its own.
std::vector<std::string> g_calls;

// Registered, so that Instantiate can copy it.
class PooledBall : public Component, public Poolable {
    ENG_TYPE(PooledBall)
public:
    void OnEnable() override { g_calls.push_back("enable " + GetGameObject()->GetName()); }
    void OnSpawned() override {
        // Recording the position shows that a copy is already placed when OnSpawned runs.
        g_calls.push_back("spawned at " + std::to_string(int(GetTransform()->GetPosition().x)));
    }
    void OnDespawned() override { g_calls.push_back("despawned"); }
};

ENG_REFLECT(PooledBall, eng::Component) {}

namespace {

class ObjectPoolTest : public ::testing::Test {
protected:
    // Members are built in the order written: the world must exist before the pool is looked up in
    // it and before the objects are created.
    test::TestWorld world{0.1f};
    ObjectPool& pool = ObjectPool::Of(world);
    GameObject* prefab = GameObject::Create("Ball");
    Transform* spawnPoint = GameObject::Create("spawnPoint")->GetTransform();

    void SetUp() override {
        // A live template, kept inactive as templates in a scene are.
        prefab->AddComponent<PooledBall>();
        prefab->SetActive(false);
        prefab->GetTransform()->SetLocalPosition({0, 3, 0});
        spawnPoint->SetPosition({10, 0, 0});
        // Drops anything recorded while the template was being set up, so tests see calls from
        // copies alone.
        g_calls.clear();
    }
};

} // namespace

TEST_F(ObjectPoolTest, ReusesPutAwayCopiesAndCallsTheirComponents) {
    // The position is in world space: the parent stands at x = 10, yet the copy reports 5.
    GameObject* a = pool.Spawn(prefab, {5, 0, 0}, Quat::identity, spawnPoint);
    EXPECT_EQ(a->GetTransform()->GetParent(), spawnPoint);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"enable Ball(Clone)", "spawned at 5"}));

    g_calls.clear();
    pool.Despawn(a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(pool.IsSpawned(a));
    EXPECT_EQ(pool.FreeCount(prefab), 1);
    GameObject* b = pool.Spawn(prefab, spawnPoint); // the template's local placement under the parent
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->GetTransform()->GetParent(), spawnPoint);
    EXPECT_FLOAT_EQ(b->GetTransform()->GetLocalPosition().y, 3.0f);
    // A reused copy gets the full sequence again. Its local position (0, 3, 0) under the parent at
    // x = 10 gives world x = 10.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"despawned", "enable Ball(Clone)", "spawned at 10"}));

    // The first copy is still handed out, so the pool has to make a second one.
    GameObject* c = pool.Spawn(prefab, {1, 0, 0}, Quat::identity);
    EXPECT_NE(c, a);
    EXPECT_NE(c->GetComponent<PooledBall>(), nullptr);
    EXPECT_EQ(pool.SpawnedCount(prefab), 2);
}

TEST_F(ObjectPoolTest, DestroyedCopiesAreNeverHandedOutAgain) {
    GameObject* a = pool.Spawn(prefab, {0, 0, 0}, Quat::identity);
    pool.Despawn(a);
    // The copy is destroyed while it waits in the pool, so the next Spawn has to pass over it.
    world.DestroyImmediate(a);
    GameObject* b = pool.Spawn(prefab, {0, 0, 0}, Quat::identity);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsDestroyed());

    // Put away, then destroyed at the frame's end: not handed out in the meantime either.
    pool.Despawn(b);
    world.Destroy(b);
    GameObject* c = pool.Spawn(prefab, {0, 0, 0}, Quat::identity);
    EXPECT_NE(c, b);

    // One copy is now destroyed while put away and one while handed out; after the frame neither
    // may remain in the counts.
    world.Destroy(c); // while handed out
    world.StepFrames(1);
    EXPECT_EQ(pool.SpawnedCount(prefab), 0);
    EXPECT_EQ(pool.FreeCount(prefab), 0);
}

TEST_F(ObjectPoolTest, DelayedDespawnCountsGameTimeAndSparesARespawnedCopy) {
    GameObject* a = pool.Spawn(prefab, {0, 0, 0}, Quat::identity);
    pool.Despawn(a, 0.25f);
    // With 0.1 s frames, two of them make 0.2 s, short of the 0.25 s delay; the third reaches 0.3
    // s.
    world.StepFrames(2);
    EXPECT_TRUE(pool.IsSpawned(a));
    world.StepFrames(1);
    EXPECT_FALSE(pool.IsSpawned(a));

    GameObject* b = pool.Spawn(prefab, {0, 0, 0}, Quat::identity);
    pool.Despawn(b, 0.2f);
    // Puts the copy away before its delay ends, leaving the delayed despawn outstanding when the
    // same object is spawned again.
    pool.Despawn(b);
    GameObject* again = pool.Spawn(prefab, {0, 0, 0}, Quat::identity);
    EXPECT_EQ(again, b);
    // Runs 0.5 s, well past the old 0.2 s delay.
    world.StepFrames(5);
    EXPECT_TRUE(pool.IsSpawned(again)); // the old delayed despawn was for the earlier spawn
}

TEST_F(ObjectPoolTest, EachHandOutOfACopyHasItsOwnSerial) {
    GameObject* a = pool.Spawn(prefab, {0, 0, 0}, Quat::identity);
    // Code that keeps a pointer to a copy can keep this number too, and later tell whether it is
    // still the same hand-out. Zero means not handed out.
    const unsigned first = pool.SpawnSerial(a);
    EXPECT_NE(first, 0u);
    pool.Despawn(a);
    EXPECT_EQ(pool.SpawnSerial(a), 0u); // put away
    GameObject* again = pool.Spawn(prefab, {0, 0, 0}, Quat::identity);
    ASSERT_EQ(again, a);
    EXPECT_NE(pool.SpawnSerial(a), 0u);
    EXPECT_NE(pool.SpawnSerial(a), first); // the same object, another hand-out
    // Objects unknown to the pool also give 0, without having to be registered first.
    EXPECT_EQ(pool.SpawnSerial(GameObject::Create("Stranger")), 0u);
}

TEST_F(ObjectPoolTest, DespawningAStrangerOnlyDeactivatesIt) {
    GameObject* stranger = GameObject::Create("Crate");
    // The object is neither destroyed nor added to the pool; it is switched off and a warning
    // names it.
    pool.Despawn(stranger);
    EXPECT_FALSE(stranger->ActiveSelf());
    EXPECT_TRUE(world.log.Has(LogLevel::Warning,
                              "ObjectPool: 'Crate' was not spawned from the pool; deactivated instead"));
}
