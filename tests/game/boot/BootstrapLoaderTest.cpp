/*
 * Runs the start-up in simulated time, from a small boot scene to the level scene, and checks that
 * the level waits for both the logo time and the consent flow. StartBootstrap writes the two
 * scenes and loads the first; the tests then step the world and compare the loader's log lines
 * with the state of the flow and the active scene. One test has the flow end some frames after its
 * start, another has it end within the starting call, and the last repeats the run for several
 * logo times. Cached preferences have to be written before StartBootstrap.
 */
#include "../framework/StartupFixture.h"

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/InvariantDateTime.h"
#include "game/consent/RegionCode.h"
#include "game/consent/ZrtConfigLoader.h"

using namespace game;

namespace {

class BootstrapLoaderTest : public startuptest::StartupFixture {
protected:
    // The scene text is put together at run time so that each test can choose its logo time. Both
    // files are written before the load, because the loader fetches the level scene while the logo
    // shows.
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
        // Matches at position 0 only, so lines of other sources that merely mention the loader
        // stay out.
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
    // The level is already loading behind the logo, held back from becoming active.
    EXPECT_TRUE(Loader()->IsLoadPending());

    // At 0.05 s a frame this reaches 2.95 s, just short of the 3 s logo. The next 0.15 s go past
    // it and leave a frame or two for the flow to end.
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
    // Fade-in and activation take about 15 frames, so 20 are enough.
    EXPECT_GT(StepUntilActive("Game", 20), 0);
    world.StepSeconds(1.0f);
    EXPECT_FALSE(OverlayOn());
    EXPECT_EQ(world.log.Count(eng::LogLevel::Error), 0);
}

// Configuration and region cached for today, outside every rule: the flow waits for nothing and ends inside
// StartFlow; the start-up still reads in order and shows the level.
TEST_F(BootstrapLoaderTest, AFlowThatEndsInsideStartFlowStillReadsInOrder) {
    // A development build downloads the configuration whatever is cached.
    const bool wasDevelopment = eng::Application::IsDevelopmentBuild();
    eng::Application::SetDevelopmentBuild(false);
    const std::string today = game::InvariantDateTime::FormatDate(game::InvariantDateTime::Today());
    // The listed country is "de" while the cached region is "us", so no include rule applies. With
    // both dates set to today, nothing has to be fetched.
    eng::PlayerPrefs::SetString(
        game::ZrtConfigLoader::ConfigKey,
        R"({"schemaVersion": 1, "termsPrivacyVersion": 1,)"
        R"( "gdpr": {"mode": "include", "countries": ["de"]},)"
        R"( "gdprNoWindowAfterRevoke": {"mode": "all"}, "gdprRevoke": {"mode": "none"},)"
        R"( "cmp": {"mode": "include", "countries": ["de"]}, "att": {"mode": "none"}})");
    eng::PlayerPrefs::SetString(game::ZrtConfigLoader::DateKey, today);
    eng::PlayerPrefs::SetString(game::RegionCode::CodeKey, "us");
    eng::PlayerPrefs::SetString(game::RegionCode::DateKey, today);
    StartBootstrap(0.5f);
    world.StepSeconds(0.6f);
    ASSERT_TRUE(ConsentState::IsFlowFinished());
    // The flow did end inside StartFlow: its last line comes before the loader's.
    std::vector<std::string> order;
    for (const auto& e : world.log.Entries())
        if (e.text.ends_with("ZRT flow finished!") || e.text == "BootstrapLoader Consent StartFlow")
            order.push_back(e.text.substr(e.text.size() - 9));
    EXPECT_EQ(order, (std::vector<std::string>{"finished!", "StartFlow"}));
    const std::vector<std::string> lines = BootstrapLines();
    // Guards the iterator below, which skips the four lines up to the logo wait; with fewer lines
    // it would run past the end.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()),
              (std::vector<std::string>{"BootstrapLoader End Wait logo", "BootstrapLoader Consent StartFlow",
                                        "BootstrapLoader Consent EndFlow"}));
    EXPECT_TRUE(world.log.Has(eng::LogLevel::Info, "[Consent] flow finished, consent=True, revoked=False"));
    EXPECT_GT(StepUntilActive("Game", 20), 0);
    EXPECT_EQ(world.log.Count(eng::LogLevel::Error), 0);
    eng::Application::SetDevelopmentBuild(wasDevelopment);
}

class BootstrapLogoTime : public BootstrapLoaderTest, public ::testing::WithParamInterface<float> {};

TEST_P(BootstrapLogoTime, LevelIsNeverShownBeforeTheFlowHasFinished) {
    const float logo = GetParam();
    StartBootstrap(logo);
    int frames = 0;
    // The longest logo, 12 s, takes 240 frames and the fade about 15 more, so the cap of 400 ends
    // the loop only if the level never comes.
    while (Active() != "Game" && frames < 400) {
        world.StepFrames(1);
        ++frames;
        // Checked on the very frame the level becomes active, since a later look could miss a flow
        // that finished too late.
        if (Active() == "Game") {
            EXPECT_TRUE(ConsentState::IsFlowFinished());
        }
    }
    ASSERT_EQ(Active(), "Game");
    // The logo time, then 14 frames of fade-in and the activation frame.
    EXPECT_GE(frames * 0.05f, logo + 0.7f);
    EXPECT_LE(frames * 0.05f, logo + 0.9f);
}

// The value 0 covers a start without any logo wait, where the flow alone holds the level back.
INSTANTIATE_TEST_SUITE_P(LogoTimes, BootstrapLogoTime, ::testing::Values(0.0f, 0.5f, 12.0f));

} // namespace
