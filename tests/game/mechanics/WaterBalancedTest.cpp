// The balanced water puzzles: levels stepped per frame, the key freed by a
// full right container, and the moving container's rest event.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/level/Pickup.h"
#include "game/mechanics/water/WaterBalanced.h"
#include "game/mechanics/water/WaterMoveBalanced.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using game::WaterContainer;

void Model(WaterContainer& c, const char* name, float speed) {
    c.WaterTransform = GameObject::Create(name)->GetTransform();
    c.EmptyPosition = {0, 0, 0};
    c.FullPosition = {0, 1, 0};
    c.EmptyScale = {1, 0, 1};
    c.FullScale = {1, 2, 1};
    c.WaterSpeed = speed;
}

struct Balanced {
    game::WaterBalanced* puzzle = GameObject::Create("Balanced")->AddComponent<game::WaterBalanced>();
    game::Pickup* key = GameObject::Create("Key")->AddComponent<game::Pickup>();
    Balanced(float left, float between, float right) {
        Model(puzzle->leftContainer, "Left", 0.1f);
        Model(puzzle->betweenContainer, "Between", 0.1f);
        Model(puzzle->rightContainer, "Right", 0.25f);
        puzzle->leftContainer.StartWater = left;
        puzzle->betweenContainer.StartWater = between;
        puzzle->rightContainer.StartWater = right;
        key->forcedBlock = true;
        puzzle->keyTransform = key->GetTransform();
        puzzle->keyEndPos = {0, 2, 0};
    }
    float L() const { return puzzle->leftContainer.CurrentWater(); }
    float B() const { return puzzle->betweenContainer.CurrentWater(); }
    float R() const { return puzzle->rightContainer.CurrentWater(); }
};

TEST(WaterBalanced, RightRisesOnlyWhileBetweenIsFullAndTheKeyIsFreedInTheFrameItFills) {
    // At 30 frames a second, to show that the steps are per frame, not per second.
    eng::test::TestWorld world(1.0f / 30.0f);
    Balanced b(0.0f, 0.75f, 0.0f);
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(b.B(), 0.75f);
    world.StepFrames(3);
    EXPECT_FALSE(b.puzzle->IsRunning()); // nothing flows before StartWater
    EXPECT_FLOAT_EQ(b.B(), 0.75f);

    b.puzzle->StartWater(); // first step at once: between reaches 0.85
    EXPECT_FLOAT_EQ(b.L(), 0.1f);
    EXPECT_FLOAT_EQ(b.R(), 0.0f);
    world.StepFrames(2); // between full in the second: right gains, left gives right's speed back
    EXPECT_NEAR(b.B(), 1.05f, 1e-5f);
    EXPECT_FLOAT_EQ(b.R(), 0.25f);
    EXPECT_NEAR(b.L(), 0.3f - 0.25f, 1e-5f);
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(b.R(), 0.5f);
    EXPECT_FLOAT_EQ(b.key->GetTransform()->GetLocalPosition().y, 1.0f);
    world.StepFrames(1);
    EXPECT_TRUE(b.key->forcedBlock);
    world.StepFrames(1); // right reaches 1 with the inflow still on: freed in that frame
    EXPECT_FLOAT_EQ(b.R(), 1.0f);
    EXPECT_FALSE(b.key->forcedBlock);
    EXPECT_FLOAT_EQ(b.key->GetTransform()->GetLocalPosition().y, 2.0f);
    EXPECT_FALSE(b.puzzle->IsRunning());
}

TEST(WaterBalanced, WithoutInflowLeftAndRightLevelOut) {
    eng::test::TestWorld world;
    Balanced b(0.9f, 1.0f, 0.0f);
    world.StepFrames(1);
    b.puzzle->StartWater(); // one step with inflow: left 1 - 0.25, right 0.25
    b.puzzle->StopWater();
    EXPECT_NEAR(b.L(), 0.75f, 1e-5f);
    world.StepFrames(1); // left above right: right's speed goes over
    EXPECT_NEAR(b.L(), 0.5f, 1e-5f);
    EXPECT_NEAR(b.R(), 0.5f, 1e-5f);
    world.StepFrames(30);
    EXPECT_NEAR(b.L(), 0.5f, 1e-5f);
    EXPECT_NEAR(b.R(), 0.5f, 1e-5f);
    EXPECT_TRUE(b.key->forcedBlock);
    EXPECT_TRUE(b.puzzle->IsRunning());
}

TEST(WaterContainer, ALevelOutsideZeroToOneIsShownClampedAndKeptAsIs) {
    eng::test::TestWorld world;
    WaterContainer c;
    Model(c, "Water", 0.01f);
    for (float level : {-0.5f, 0.25f, 1.5f}) {
        c.SetCurrentWater(level);
        const float shown = std::clamp(level, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(c.CurrentWater(), level);
        EXPECT_FLOAT_EQ(c.WaterTransform->GetLocalPosition().y, shown);
        EXPECT_FLOAT_EQ(c.WaterTransform->GetLocalScale().y, 2.0f * shown);
    }
}

TEST(WaterMoveBalanced, OnStopWaterComesOnlyAfterTheContainerStoodStillForAFrame) {
    eng::test::TestWorld world;
    auto* puzzle = GameObject::Create("Hose")->AddComponent<game::WaterMoveBalanced>();
    Model(puzzle->leftContainer, "Left", 0.5f);
    Model(puzzle->rightContainer, "Right", 0.5f);
    GameObject* container = GameObject::Create("Container");
    container->GetTransform()->SetLocalPosition({2, 0, 0});
    puzzle->leftContainerTransform = container->GetTransform();
    puzzle->resistor = GameObject::Create("Float")->GetTransform();
    puzzle->resistorTopPosition = {0, 3, 0};
    puzzle->leftContainer.StartWater = 1.0f;
    int stops = 0;
    puzzle->onStopWater.AddListener([&] { ++stops; });
    world.StepFrames(2); // the water starts at rest with the container at its bottom mark
    EXPECT_EQ(stops, 1);

    // Raised to the top mark: the water runs over (0.5 a second) and the float rides up.
    container->GetTransform()->SetLocalPosition({2, 1, 0});
    world.StepSeconds(1.0f);
    EXPECT_NEAR(puzzle->rightContainer.CurrentWater(), 0.5f, 0.02f);
    EXPECT_NEAR(puzzle->resistor->GetLocalPosition().y, 1.5f, 0.06f);
    world.StepSeconds(1.5f);
    EXPECT_EQ(stops, 2);
    EXPECT_TRUE(puzzle->IsWaterStop());
    world.StepSeconds(1.0f);
    EXPECT_EQ(stops, 2); // once per rest

    // Moved slowly and steadily, it never rests, even where the water is level with it.
    for (int i = 0; i < 120; ++i) {
        container->GetTransform()->SetLocalPosition({2, 1.0f - 0.001f * float(i), 0});
        world.StepFrames(1);
    }
    EXPECT_EQ(stops, 2);
    world.StepSeconds(1.0f);
    EXPECT_EQ(stops, 3);
}

} // namespace
