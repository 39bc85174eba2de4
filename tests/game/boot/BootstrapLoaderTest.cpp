#include "../framework/StartupFixture.h"

#include <string>
#include <vector>

using namespace game;

namespace {

class BootstrapLoaderTest : public startuptest::StartupFixture {
protected:
    void StartBootstrap(float logoSeconds) {
        Write("scenes/Boot.json", R"({"objects": [
            {"name": "SceneLoader", "components": [{"type": "SceneLoader"}]},
            {"name": "BootstrapLoader", "components": [{"type": "BootstrapLoader", "fields": {
                "loadOnAwakeScene": "Game", "waitLoadTimeOnAwake": )" +
                                      std::to_string(logoSeconds) + "}}]}]}");
        WriteScene("Game");
        ASSERT_TRUE(Scenes().LoadScene("Boot"));
    }
    std::vector<std::string> BootstrapLines() const {
        std::vector<std::string> lines;
        for (const auto& e : world.log.Entries())
            if (e.text.rfind("BootstrapLoader", 0) == 0) lines.push_back(e.text);
        return lines;
    }
};

TEST_F(BootstrapLoaderTest, PreloadsWaitsTheLogoRunsTheConsentFlowThenShowsTheLevel) {
    StartBootstrap(3.0f);
    world.StepFrames(1);
    EXPECT_EQ(BootstrapLines(), (std::vector<std::string>{"BootstrapLoader Awake", "BootstrapLoader Start",
                                                          "BootstrapLoader Start StartCoroutine",
                                                          "BootstrapLoader Wait logo 3"}));
    EXPECT_TRUE(Loader()->IsLoadPending());

    world.StepSeconds(2.9f);
    EXPECT_FALSE(ConsentState::IsFlowFinished());
    EXPECT_EQ(BootstrapLines().size(), 4u);
    EXPECT_EQ(Active(), "Boot");

    world.StepSeconds(0.15f);
    // The flow ends frames after StartFlow returned, once the configuration and the region are in (here
    // at once: no host is configured).
    EXPECT_EQ(BootstrapLines(),
              (std::vector<std::string>{"BootstrapLoader Awake", "BootstrapLoader Start",
                                        "BootstrapLoader Start StartCoroutine", "BootstrapLoader Wait logo 3",
                                        "BootstrapLoader End Wait logo", "BootstrapLoader Consent StartFlow",
                                        "BootstrapLoader Consent EndFlow"}));
    EXPECT_TRUE(ConsentState::IsFlowFinished());
    EXPECT_GT(StepUntilActive("Game", 20), 0);
    world.StepSeconds(1.0f);
    EXPECT_FALSE(OverlayOn());
    EXPECT_EQ(world.log.Count(eng::LogLevel::Error), 0);
}

class BootstrapLogoTime : public BootstrapLoaderTest, public ::testing::WithParamInterface<float> {};

TEST_P(BootstrapLogoTime, LevelIsNeverShownBeforeTheFlowHasFinished) {
    const float logo = GetParam();
    StartBootstrap(logo);
    int frames = 0;
    while (Active() != "Game" && frames < 400) {
        world.StepFrames(1);
        ++frames;
        if (Active() == "Game") {
            EXPECT_TRUE(ConsentState::IsFlowFinished());
        }
    }
    ASSERT_EQ(Active(), "Game");
    // The logo time, then 14 frames of fade-in and the activation frame.
    EXPECT_GE(frames * 0.05f, logo + 0.7f);
    EXPECT_LE(frames * 0.05f, logo + 0.9f);
}

INSTANTIATE_TEST_SUITE_P(LogoTimes, BootstrapLogoTime, ::testing::Values(0.0f, 0.5f, 12.0f));

} // namespace
