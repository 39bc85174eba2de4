// The sorting line and the blasting yard played by their scripts: what the
// scripts only pass through is checked here, the falls and catches on the way.

#include <gtest/gtest.h>

#include "RoomScriptRig.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "game/mechanics/spawners/BoxTriggerKinematic.h"
#include "game/mechanics/spawners/GetObjOnTrigger.h"
#include "game/mechanics/spawners/ObjectSpawner.h"
#include "game/mechanics/spawners/SpawnObjPool.h"

namespace {

using mechtest::RoomScriptRig;

eng::GameObject* Find(RoomScriptRig& r, const std::string& path) {
    eng::Transform* t = r.rig.Room()->GetTransform()->Find(path);
    return t ? t->GetGameObject() : nullptr;
}

// Plays on from where the room is until its panel opens, at most `seconds`.
bool PlayOn(RoomScriptRig& r, float seconds) {
    for (float t = 0; t < seconds && !r.Completed(); t += r.rig.world.FrameDt())
        r.rig.world.StepFrames(1);
    return r.Completed();
}

TEST(SortingLineRoom, EveryPieceOfTrashLandsInTheBinAndTheBeamClearsIt) {
    // The trash gets random pushes: a few draws, so that the bin holds with a margin.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        eng::Random::InitState(seed);
        RoomScriptRig r("prefabs/rooms/Room_10.json");
        r.rig.Start();
        auto* dispenser = Find(r, "Chute")->GetComponent<game::SpawnObjPool>();
        auto* collector = Find(r, "Bin/Collector")->GetComponent<game::GetObjOnTrigger>();
        // Before the beam: the four pieces of the steps lie in the bin.
        r.rig.world.StepSeconds(6.8f);
        EXPECT_EQ(collector->Collected().size(), size_t(4));
        ASSERT_TRUE(PlayOn(r, 20.0f));
        EXPECT_TRUE(dispenser->spawnCassete);
        EXPECT_TRUE(collector->Collected().empty());
        // Nothing bounced out of the bin: every piece went back to the pool.
        eng::ObjectPool& pool = eng::ObjectPool::Current();
        for (const auto& templ : dispenser->trashObjects)
            EXPECT_EQ(pool.SpawnedCount(templ.Get()), 0) << templ->GetName();
        for (const char* plank : {"Plank1", "Plank2"}) {
            const eng::Vector3 spot =
                Find(r, std::string(plank).insert(5, "Spot"))->GetTransform()->GetLocalPosition();
            const eng::Vector3 at = Find(r, plank)->GetTransform()->GetLocalPosition();
            EXPECT_LT(glm::length(at - spot), 1e-4f) << plank;
        }
    }
}

TEST(BlastingYardRoom, TheChargesRestOnTheShelfAndOneCrateIsLeft) {
    RoomScriptRig r("prefabs/rooms/Room_11.json");
    r.rig.Start();
    auto* shelf = Find(r, "ShelfZone")->GetComponent<game::BoxTriggerKinematic>();
    auto* crates = Find(r, "CrateChute")->GetComponent<game::ObjectSpawner>();
    // Both charges are down before the plunger; the lower one is held by the shelf.
    r.rig.world.StepSeconds(5.2f);
    EXPECT_GE(shelf->KinematicBoxes().size(), size_t(1));
    EXPECT_EQ(crates->CurrObj().size(), size_t(1));
    EXPECT_EQ(eng::ObjectPool::Current().SpawnedCount(crates->objPrefab.Get()), 1);
    EXPECT_NE(Find(r, "GlassSphere"), nullptr);
    ASSERT_TRUE(PlayOn(r, 15.0f));
    EXPECT_EQ(Find(r, "GlassSphere"), nullptr);
    EXPECT_TRUE(shelf->KinematicBoxes().empty());
    EXPECT_NE(Find(r, "Holder/Cassette"), nullptr);
}

} // namespace
