#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/fps/FpsDisplay.h"
#include "support/TestWorld.h"

// The shipped level scene carries the frame-rate label in development builds only.
TEST(FpsLabelTest, GameSceneShowsTheFrameRateInDevelopmentBuilds) {
    const bool wasDevelopment = eng::Application::IsDevelopmentBuild();
    // The scene's privacy button reads the consent texts, which want a device language they have.
    setenv("LANG", "en_US.UTF-8", 1);
    for (bool development : {true, false}) {
        eng::Application::SetDevelopmentBuild(development);
        eng::PlayerPrefs::Store().ResetToMemory();
        eng::test::TestWorld world(0.025f); // 40 frames per second: the middle colour
        world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
        auto& services = eng::Container::Of(world);
        services.InstallProjectContext();
        services.InitializeServices();
        ASSERT_TRUE(eng::SceneManager::Of(world).LoadScene("Game"));
        world.StepFrames(60);

        auto* display = world.FindObjectOfType<game::FpsDisplay>(true);
        ASSERT_NE(display, nullptr);
        eng::GameObject* label = display->GetGameObject();
        EXPECT_EQ(label->ActiveInHierarchy(), development);
        EXPECT_EQ(world.log.Count(eng::LogLevel::Error), 0);
        if (!development) continue;
        auto* text = label->GetComponent<eng::Text>();
        EXPECT_EQ(text->GetText(), "40");
        EXPECT_EQ(text->GetColor(), eng::Color(1, 0.85f, 0.2f, 1));
    }
    eng::Application::SetDevelopmentBuild(wasDevelopment);
    eng::PlayerPrefs::Store().ResetToMemory();
}
