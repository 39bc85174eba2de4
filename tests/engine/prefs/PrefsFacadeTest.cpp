/*
 * Checks that the two preference stores keep their keys apart and that PrefsModule decides when
 * changes reach their files. Both stores are static and work in memory until OpenInDataDir gives
 * them a file. From then on the module, driven by the world's frames, writes pending changes at
 * most once per second and again when the world is destroyed.
 */
#include <gtest/gtest.h>

#include "PrefsTestDir.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsModule.h"
#include "support/TestWorld.h"

using eng::PlatformSharedPrefs;
using eng::PlayerPrefs;
using prefs_test::PrefsTestDir;

namespace {

class PrefsFacadeTest : public PrefsTestDir {
protected:
    // The stores outlive the test, so they are detached from their files before the base class
    // finishes its own teardown.
    void TearDown() override {
        PlayerPrefs::Store().ResetToMemory();
        PlatformSharedPrefs::Store().ResetToMemory();
        PrefsTestDir::TearDown();
    }
};

} // namespace

TEST_F(PrefsFacadeTest, TwoSeparateStoresInMemoryUntilOpened) {
    EXPECT_FALSE(PlayerPrefs::Store().IsOpen());
    PlayerPrefs::SetInt("TutorialCompleted", 1);
    PlatformSharedPrefs::SetString("IABTCF_PurposeConsents", "1101");
    EXPECT_EQ(PlayerPrefs::GetInt("TutorialCompleted"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("IABTCF_PurposeConsents"));
    EXPECT_EQ(PlatformSharedPrefs::GetString("IABTCF_PurposeConsents"), "1101");
    EXPECT_FALSE(PlatformSharedPrefs::HasKey("TutorialCompleted"));
    // Saving a store that has no file succeeds and writes nothing.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(PrefsFacadeTest, ModuleWritesOncePerSecondAndOnQuit) {
    ASSERT_TRUE(PlayerPrefs::OpenInDataDir(dir / "data"));
    ASSERT_TRUE(PlatformSharedPrefs::OpenInDataDir(dir / "data"));
    const auto mainFile = dir / "data" / "prefs.sqlite";
    const auto sharedFile = dir / "data" / "shared_prefs.sqlite";
    {
        eng::test::TestWorld world;
        // Paced here by the world's simulated clock instead of the wall clock.
        world.AddModule<eng::PrefsModule>(world, [&world] { return world.GetClock().realtimeSinceStartup; });
        // Lets more than a second pass without changes, so the next one need not wait.
        world.StepSeconds(2.0f);
        PlayerPrefs::SetInt("EnterMetaCount", 1);
        PlatformSharedPrefs::SetString("IABTCF_PurposeConsents", "1");
        world.StepFrames(1); // nothing written for a while: goes out at once
        // Rows reads the file rather than the store, so it shows what was really written. The
        // second column is 0 for this integer and 2 for the string below.
        EXPECT_EQ(Rows(mainFile), "EnterMetaCount|0|integer|1\n");
        EXPECT_EQ(Rows(sharedFile), "IABTCF_PurposeConsents|2|text|1\n");

        PlayerPrefs::SetInt("EnterMetaCount", 2);
        // 0.9 s after the last write is too early; the next 0.2 s makes 1.1 s and lets the value
        // out.
        world.StepSeconds(0.9f);
        EXPECT_EQ(Rows(mainFile), "EnterMetaCount|0|integer|1\n"); // within the second: still pending
        world.StepSeconds(0.2f);
        EXPECT_EQ(Rows(mainFile), "EnterMetaCount|0|integer|2\n");
        // Set right after a write, so it is still pending when the closing brace destroys the
        // world.
        PlayerPrefs::SetInt("EnterMetaCount", 3);
    } // quitting writes what is pending
    EXPECT_EQ(Rows(mainFile), "EnterMetaCount|0|integer|3\n");
}
