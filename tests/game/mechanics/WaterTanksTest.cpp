// Connected water tanks: the fill and level routines frame by frame, the
// overflow tube, and the moving-water flag of a room.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "game/level/Stage.h"
#include "game/mechanics/water/TubeForPouring.h"
#include "game/mechanics/water/WaterTank.h"
#include "game/mechanics/water/WaterTankCheckConnected.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using game::WaterTank;
using game::WaterTankCheckConnected;

// A row of three tanks of height 1 with their holes at 0.075, each with a spill effect, under `parent`.
struct Row {
    WaterTankCheckConnected* row = nullptr;
    WaterTank* tanks[3] = {};
    int moving = 0, stopped = 0, stopTime = 0;

    explicit Row(GameObject* parent = nullptr, float speed = 1.0f) {
        GameObject* root = GameObject::Create("Row", parent ? parent->GetTransform() : nullptr);
        row = root->AddComponent<WaterTankCheckConnected>();
        // Listed out of order: the row sorts them by priority.
        for (int i : {2, 0, 1}) {
            GameObject* go = GameObject::Create("Tank" + std::to_string(i), root->GetTransform());
            auto* tank = go->AddComponent<WaterTank>();
            tank->_speed = speed;
            tank->priority = i;
            tank->hole.heightHole = 0.075f;
            tank->_waterObj = GameObject::Create("Water", go->GetTransform());
            auto* spill =
                GameObject::Create("Spill", go->GetTransform())->AddComponent<eng::ParticleSystem>();
            spill->Stop(true, eng::ParticleSystem::StopBehavior::StopEmittingAndClear);
            tank->_particleWaterSpill = spill;
            tanks[i] = tank;
            row->waterTanks.emplace_back(tank);
        }
        row->OnWaterMoving.AddListener([this] { ++moving; });
        row->OnWaterStopMoving.AddListener([this] { ++stopped; });
        row->OnStopTime.AddListener([this] { ++stopTime; });
    }
    float Level(int i) const { return tanks[i]->CurrentWater(); }
    void SetLevels(float a, float b, float c) {
        tanks[0]->SetCurrentWater(a);
        tanks[1]->SetCurrentWater(b);
        tanks[2]->SetCurrentWater(c);
    }
    bool Spilling(int i) const { return tanks[i]->_particleWaterSpill->IsPlaying(); }
};

TEST(WaterTanks, TheNextTankStartsOnceInTheFrameTheLevelReachesTheHole) {
    eng::test::TestWorld world;
    Row r;
    world.StepFrames(1);
    EXPECT_EQ(r.row->waterTanks.front().Get(), r.tanks[0]);
    r.row->StartWater(); // the first step runs at once
    EXPECT_FLOAT_EQ(r.Level(0), 0.02f);
    EXPECT_EQ(r.moving, 1);
    int frames = 0;
    while (r.Level(0) < 0.075f) {
        EXPECT_EQ(r.Level(1), 0.0f);
        world.StepFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_FLOAT_EQ(r.Level(1), 0.02f); // started, with its first step, in that frame
    // The level drops below the hole and reaches it again: no second routine for the next tank.
    r.tanks[0]->SetCurrentWater(0.0f);
    for (int i = 0; i < 6; ++i)
        world.StepFrames(1);
    EXPECT_NEAR(r.Level(1), 0.02f * 7, 1e-5f); // one step a frame
    EXPECT_EQ(r.moving, 1);
}

TEST(WaterTanks, AFillRoutineOutlivesStopWaterButAddsNothing) {
    eng::test::TestWorld world;
    Row r;
    world.StepFrames(1);
    r.row->StartWater();
    world.StepSeconds(0.5f);
    r.row->StopWater();
    EXPECT_FALSE(r.row->IsWaterMoving());
    const float water = r.row->CountWater();
    world.StepFrames(1);
    EXPECT_GT(r.row->RunningRoutineCount(), 3); // the fill routines live on beside the level routines
    world.StepSeconds(3.0f);
    EXPECT_NEAR(r.row->CountWater(), water, 1e-4f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(r.Level(i), r.tanks[i]->maxHeightWater);
    EXPECT_EQ(r.row->RunningRoutineCount(), 0); // the last tank at its target ended them
    EXPECT_EQ(r.stopped, 1);
    std::vector<std::string> lines;
    for (const auto& e : world.log.Entries())
        lines.push_back(e.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"startMove", "stopMove"}));
}

TEST(WaterTanks, StartWaterTimeWithZeroRunsOneFrameOfTimer) {
    eng::test::TestWorld world;
    Row r;
    world.StepFrames(1);
    r.row->StartWaterTime(0.0f);
    EXPECT_EQ(r.stopTime, 0);
    EXPECT_TRUE(r.row->IsWaterMoving());
    world.StepFrames(1);
    EXPECT_EQ(r.stopTime, 1);
    EXPECT_FALSE(r.row->IsWaterMoving());
}

TEST(WaterTanks, TheOpenTubeCapsTheTargetsAndTanksAboveSpillUntilSettled) {
    eng::test::TestWorld world;
    Row r;
    auto* tube = GameObject::Create("Tube")->AddComponent<game::TubeForPouring>();
    tube->_checkConnected = r.row;
    tube->_waterTanks = {r.tanks[1], r.tanks[2]};
    tube->_height = 0.3f;
    world.StepFrames(1);
    r.SetLevels(0.5f, 0.5f, 0.4f);
    tube->StartSpilling();
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(r.tanks[i]->maxHeightWater, 0.3f); // every tank of the row, the closed first one too
    world.StepFrames(1);
    EXPECT_TRUE(r.Spilling(1) && r.Spilling(2));
    EXPECT_FALSE(r.Spilling(0)); // closed: never spills
    world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(r.Level(0), 0.3f);
    EXPECT_FLOAT_EQ(r.Level(1), 0.3f);
    EXPECT_FLOAT_EQ(r.Level(2), 0.3f);
    EXPECT_FALSE(r.Spilling(1) || r.Spilling(2));
    EXPECT_EQ(r.stopped, 1);
    std::vector<eng::AudioCall> rain;
    for (const eng::AudioCall& c : world.Audio().Calls("PlaySoundAt"))
        if (c.group == "Water" && c.variation == "rain") rain.push_back(c);
    ASSERT_EQ(rain.size(), 2u); // one per spilling tank
    EXPECT_FLOAT_EQ(rain[0].volume, 0.8f);
    EXPECT_EQ(rain[0].transform, "Tank1");
}

TEST(WaterTanks, StopSpillingsLevelRoutinesEndAfterOneStep) {
    eng::test::TestWorld world;
    Row r;
    r.tanks[1]->heightTank = 0.25f;
    auto* tube = GameObject::Create("Tube")->AddComponent<game::TubeForPouring>();
    tube->_checkConnected = r.row;
    tube->_waterTanks = {r.tanks[1]};
    tube->_height = 0.3f;
    world.StepFrames(1);
    r.SetLevels(0.2f, 0.3f, 0.2f);
    tube->StartSpilling(); // nothing above the cap: no routine
    EXPECT_EQ(r.row->RunningRoutineCount(), 0);
    tube->StopSpilling(); // the short tank goes down to its height, then the levelling takes the target
    EXPECT_FLOAT_EQ(r.Level(1), 0.28f);
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(r.Level(1), 0.28f);
    EXPECT_NEAR(r.tanks[1]->maxHeightWater, 0.68f / 3, 1e-5f); // shared after that first step
    EXPECT_EQ(r.row->RunningRoutineCount(), 0);
}

TEST(WaterTanks, ALevelStepLandsOnItsTargetInsteadOfPassingIt) {
    // At speed 1 a step (0.02) is wider than the snap distance (0.007): a tank 0.01 from its
    // target would jump over it for ever, spilling and never raising OnWaterStopMoving.
    for (float speed : {1.0f, 0.3f}) {
        for (float distance : {0.01f, 0.013f, 0.05f, 0.3f}) {
            SCOPED_TRACE("speed " + std::to_string(speed) + " distance " + std::to_string(distance));
            eng::test::TestWorld world;
            Row r(nullptr, speed);
            r.tanks[2]->canSpillOut = true;
            r.tanks[2]->maxHeightWater = 1.0f;
            world.StepFrames(1);
            r.SetLevels(0.5f + distance, 0.5f, 0.5f - distance);
            r.row->StopWater();
            world.StepSeconds(3.0f);
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(r.Level(i), 0.5f);
            EXPECT_EQ(r.stopped, 1);
            EXPECT_FALSE(r.Spilling(2));
            EXPECT_EQ(r.row->RunningRoutineCount(), 0);
        }
    }
}

TEST(WaterTanks, ARoomBuiltAgainAfterLeavingMovingWaterRaisesOnWaterMoving) {
    eng::test::TestWorld world;
    auto room = [] {
        GameObject* root = GameObject::Create("Room");
        root->AddComponent<game::Stage>();
        return root;
    };
    GameObject* first = room();
    Row a(first), b(first);
    world.StepFrames(1);
    a.row->StartWater();
    b.row->StartWater(); // the rows of one room share the flag: one episode
    EXPECT_EQ(a.moving + b.moving, 1);
    world.StepFrames(5);
    eng::DestroyImmediate(first); // left while its water moves

    GameObject* again = room();
    Row c(again);
    world.StepFrames(1);
    c.row->StartWater();
    EXPECT_EQ(c.moving, 1);

    // Outside any room, rows share one flag per world.
    Row d, e;
    world.StepFrames(1);
    d.row->StartWater();
    e.row->StartWater();
    EXPECT_EQ(d.moving + e.moving, 1);
}

TEST(WaterTanks, ARowWithoutTanksOrWithAFlatTankIsReported) {
    eng::test::TestWorld world;
    auto* empty = GameObject::Create("Row")->AddComponent<WaterTankCheckConnected>();
    auto* flat = GameObject::Create("Tank")->AddComponent<WaterTank>();
    flat->heightTank = 0.0f;
    flat->_waterObj = GameObject::Create("Water");
    auto* tube = GameObject::Create("Tube")->AddComponent<game::TubeForPouring>();
    EXPECT_EQ(empty->CheckData().size(), 1u);
    ASSERT_EQ(flat->CheckData().size(), 1u);
    EXPECT_EQ(flat->CheckData()[0].field, "heightTank");
    EXPECT_EQ(tube->CheckData().size(), 1u);
    world.StepFrames(1);
    empty->StartWater(); // idle, no crash
    empty->StopWater();
    flat->SetCurrentWater(0.5f);
    tube->StartSpilling();
    EXPECT_EQ(world.log.Count(eng::LogLevel::Error), 3);
}

} // namespace
