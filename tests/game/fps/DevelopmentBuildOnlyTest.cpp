/*
 * Builds a small scene with the development flag on and then off, and checks that the object with
 * DevelopmentBuildOnly is active only in the first. Its child must follow it through the
 * hierarchy.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "game/fps/DevelopmentBuildOnly.h"
#include "support/TestWorld.h"

using namespace game;

TEST(DevelopmentBuildOnlyTest, ObjectStaysOnlyInDevelopmentBuilds) {
    const bool wasDevelopment = eng::Application::IsDevelopmentBuild();
    for (bool development : {true, false}) {
        eng::Application::SetDevelopmentBuild(development);
        eng::test::TestWorld world;
        auto result = world.BuildScene(R"({"objects": [
            {"id": 1, "name": "FpsLabel", "components": [{"type": "DevelopmentBuildOnly"}]},
            {"id": 2, "name": "Text", "parent": 1}]})");
        ASSERT_TRUE(result.Ok());
        // Checked without stepping a frame, so the switch has to happen during BuildScene.
        EXPECT_EQ(result.roots.at(0)->ActiveSelf(), development);
        EXPECT_EQ(result.objects.at(1)->ActiveInHierarchy(), development);
    }
    eng::Application::SetDevelopmentBuild(wasDevelopment);
}
