/*
 * Checks that the names of sounds, buses, playlists and custom events agree with the sound list,
 * at three points. The list's own data check reports bad entries and names that code has
 * registered but the list lacks; components compare the names in their fields with it; and a test
 * world reports names that were played without being listed. The first two use a small list held
 * in memory with flaws put in on purpose. The last runs the same calls against the game's list and
 * against that small one, and compares the failures collected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/CustomEventSound.h"
#include "engine/audio/SoundList.h"
#include "support/TestWorld.h"

using namespace eng;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Three entries are wrong on purpose: take.ogg is never written to disk, ../up.ogg climbs out of
// the assets folder, and the event Shoot points to a group Crossbow that is not here. The rest is
// valid, so the tests can also check that good names raise nothing.
constexpr const char* List = R"({"type": "SoundList", "fields": {
 "groups": [
  {"group": "Effect", "bus": "Fx", "variations": [
   {"variation": "put", "file": "sounds/put.ogg"}, {"variation": "take", "file": "sounds/take.ogg"}]},
  {"group": "Outside", "variations": [{"variation": "up", "file": "../up.ogg"}]}],
 "playlists": [{"name": "BossStart", "clips": [{"clip": "main", "file": "sounds/put.ogg"}]}],
 "customEvents": [{"customEvent": "Shoot", "group": "Crossbow", "variation": "shoot"}]}})";

// Joins field and message into one string, so that an expectation covers both where an issue is
// and what it says.
std::vector<std::string> Texts(const std::vector<DataIssue>& issues) {
    std::vector<std::string> out;
    for (const DataIssue& i : issues)
        out.push_back(i.field + ": " + i.message);
    return out;
}

// Gives each test an assets folder holding a single sound file, and a world whose sound list is
// the text above.
class SoundListTest : public ::testing::Test {
protected:
    SoundListTest() {
        // A run that was cut short may have left its folder behind, and an old file in it could
        // hide a missing-file issue.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "sounds");
        // The letters are no audio; the file only has to exist. The temporary stream closes at the
        // end of the statement, so the file is complete before the world looks at it.
        std::ofstream(root / "sounds" / "put.ogg") << "ogg";
        world.Assets().SetRoot(root.string());
        // The list is handed over as text under its usual path, so no config file has to be
        // written in the test folder.
        world.Assets().AddFileText(SoundList::Path, List);
    }
    ~SoundListTest() override { std::filesystem::remove_all(root); }

    // One folder per test: ctest runs this program's tests side by side.
    std::filesystem::path root =
        std::filesystem::path(TWOHANDS_BINARY_DIR) /
        ("test-sound-list-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    test::TestWorld world;
};

} // namespace

// Names the code uses register where they are written; these few are used only here.
TEST_F(SoundListTest, TheCheckNamesMissingFilesAndEveryNameTheCodeUsesThatTheListLacks) {
    // Writing a name here is enough to register it. Four of the ten are in the list (put, Fx, main
    // and Shoot) and six are not, which with the three flawed entries makes the nine messages
    // expected below.
    const std::vector<SoundCue> used = {Sound<"Effect", "put">,
                                        Sound<"Effect", "boom">,
                                        Sound<"Nothing">,
                                        SoundBus<"Fx">,
                                        SoundBus<"Sirens">,
                                        Playlist<"BossStart", "main">,
                                        Playlist<"BossStart", "finale">,
                                        Playlist<"Menu">,
                                        AudioEvent<"Shoot">,
                                        AudioEvent<"Thunder">};
    // Shows that the registration took place; without it, the checks on names used from code would
    // have nothing to find.
    EXPECT_THAT(CodeSounds(), Contains(used[1]));

    const SoundList* list = SoundList::Of(world);
    ASSERT_NE(list, nullptr);
    // Registered names are shared by the whole program, so other code may add issues of its own.
    // That is why the expectations look for single messages and do not compare the full set.
    std::vector<std::string> issues = Texts(list->CheckData(world.Assets()));
    for (const char* expected : {
             "groups[0].variations[1].file: no file sounds/take.ogg; make the sounds again with "
             "tools/make_sounds.py, or correct the path",
             "groups[1].variations[0].file: '../up.ogg' leaves the assets folder; give a path under it",
             "customEvents[0].group: no group 'Crossbow' in the list; add it or correct the name",
             "groups: the game plays group 'Effect' variation 'boom' from code; add that variation to the "
             "group",
             "groups: the game plays group 'Nothing' from code; add the group",
             "groups: the game stops bus 'Sirens' from code; put the groups that play on it on that bus",
             "playlists: the game starts playlist 'BossStart' on clip 'finale' from code; add that clip to "
             "the "
             "playlist",
             "playlists: the game starts playlist 'Menu' from code; add it",
             "customEvents: the game fires custom event 'Thunder' from code; add the sound it plays",
         })
        EXPECT_THAT(issues, Contains(std::string(expected)));
    // The counterpart: a name that the list does have must not turn up in any issue.
    for (const char* listed : {"'Effect' variation 'put'", "bus 'Fx'", "clip 'main'", "custom event 'Shoot'"})
        EXPECT_THAT(issues, Not(Contains(::testing::HasSubstr(listed))));
}

TEST_F(SoundListTest, ComponentsWithSoundNamesInSceneDataCheckThemAgainstTheList) {
    // The component is checked as plain data: no frame is stepped and nothing is played.
    auto* sound = GameObject::Create("crossbow")->AddComponent<CustomEventSound>();
    sound->group = "Effect";
    sound->variation = "put";
    EXPECT_THAT(sound->CheckData(), IsEmpty());
    // The group still exists, so the issue falls on the variation field alone.
    sound->variation = "shoot";
    EXPECT_THAT(
        Texts(sound->CheckData()),
        Contains(std::string("variation: sound group 'Effect' has no variation 'shoot' in the sound list "
                             "(config/SoundList.json); add it there or correct the name")));

    auto* settings = GameObject::Create("audio")->AddComponent<AudioSettings>();
    PlaylistInfo p;
    p.name = "mine";
    // The playlist is the component's own, but its clips must come from the sound list. "main" is
    // there and "nope" is not, so only index 1 is reported.
    p.clips = {"main", "nope"};
    settings->playlists.push_back(p);
    // "mine" is not in the sound list, yet it raises no issue, since the component defines it
    // itself.
    settings->startPlaylist = "mine";
    EXPECT_EQ(Texts(settings->CheckData()),
              (std::vector<std::string>{"playlists[0].clips[1]: no clip 'nope' in the sound list "
                                        "(config/SoundList.json); add it there or correct the name"}));
    // "Menu" is neither the component's own nor listed, which adds a second issue to the one about
    // "nope".
    settings->startPlaylist = "Menu";
    EXPECT_EQ(settings->CheckData().size(), 2u);
}

// Sounds that code on other paths plays by plain strings, or that scene data names, are caught by the
// tests that play them: a test world on the game's own list fails for each name the list lacks.
TEST(ShippedSoundList, ATestWorldFailsForEverySoundItPlayedThatTheGamesListLacks) {
    // Plays one fixed set of names in a new world and returns the failures which that world
    // reported. The flag swaps the game's list for the small one above.
    auto play = [](bool ownList) {
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            // The world is declared after the reporter and so destroyed before it; failures raised
            // as late as its teardown are still collected instead of failing this test.
            test::TestWorld world;
            world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
            // Added before any sound is played, so that the text takes the place of the file under
            // the assets root.
            if (ownList) world.Assets().AddFileText(SoundList::Path, List);
            world.Audio();
            AudioManager& audio = AudioManager::Of(world);
            Transform* at = GameObject::Create("crossbow")->GetTransform();
            audio.PlaySound("click", 1.0f, 1.0f, 0.0f, "click"); // listed in both
            audio.PlaySoundAt("footstepsPlayer", at, 1.0f, 1.0f, 0.0f, "footstepsFast");
            audio.FireCustomEvent("Shoot", at);
            audio.StartPlaylist("BossStart", "bonus");
            audio.PlaySound("click", 1.0f, 1.0f, 0.0f, "clack"); // listed in neither
            audio.PlaySoundAt("Ghosts", at);
            // Stopping a group counts as using its name, just as playing it does.
            audio.StopSoundGroup("Wind");
            audio.FireCustomEvent("Thunder", at);
            audio.StartPlaylist("Menu");
            world.StepFrames(2);
        }
        // Read only after the block has closed, when the world is gone and can report nothing
        // more.
        std::vector<std::string> messages;
        for (int i = 0; i < failures.size(); ++i)
            messages.push_back(failures.GetTestPartResult(i).message());
        return messages;
    };
    // Nine calls give exactly five failures: the first four name listed sounds and stay quiet. The
    // match is unordered but complete, so a failure too many breaks it as well.
    EXPECT_THAT(play(false),
                ::testing::UnorderedElementsAre(
                    HasSubstr("the game played sound 'click'/'clack', which config/SoundList.json lacks; add "
                              "it to the list (and its file to tools/sounds.json)"),
                    HasSubstr("sound group 'Ghosts'"), HasSubstr("sound group 'Wind'"),
                    HasSubstr("sound for custom event 'Thunder'"), HasSubstr("playlist 'Menu'")));
    // A test with a list of its own plays what it likes.
    EXPECT_THAT(play(true), IsEmpty());
}
