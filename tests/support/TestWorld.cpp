/*
 * Drives a World frame by frame for tests and builds scenes and prefabs from JSON text. Both
 * stepping methods let the pacer act before each Step, with the same fixed step. When the world is
 * destroyed, sounds that were played but not listed are turned into test failures.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundList.h"

namespace eng::test {

TestWorld::TestWorld(float frameDt)
    : _dt(frameDt) {
    MakeCurrent();
    Log::SetStderrEnabled(false);
}

TestWorld::~TestWorld() {
    // Runs here because the audio module and the assets are still alive until the base World is
    // destroyed.
    CheckSoundsAreListed();
    Log::SetStderrEnabled(true);
}

// A sound played from code or scene data that the game's own list lacks is silent in the game: the test
// that plays it fails, whatever it checks itself.
void TestWorld::CheckSoundsAreListed() {
    AudioManager* audio = GetModule<AudioManager>();
    if (!audio || audio->Unlisted().empty() || Assets().HasFileText(SoundList::Path)) return;
    std::error_code ec;
    const auto shipped = std::filesystem::path(TWOHANDS_SOURCE_DIR) / "assets";
    // With the error code, a root that does not exist gives false instead of throwing, and the
    // check is skipped.
    if (!std::filesystem::equivalent(Assets().Root(), shipped, ec)) return; // a list of the test's own
    // ADD_FAILURE does not stop the test, so each unlisted sound gets its own message.
    for (const std::string& what : audio->Unlisted())
        ADD_FAILURE() << "the game played " << what << ", which " << SoundList::Path
                      << " lacks; add it to the list (and its file to tools/sounds.json)";
}

RecordingAudioBackend& TestWorld::Audio() {
    AudioManager& audio = AudioManager::Of(*this);
    // Installed on the first call only, so later calls return the same backend with what it has
    // recorded.
    if (!audio.Recording()) audio.SetBackend(std::make_unique<RecordingAudioBackend>());
    return *audio.Recording();
}

void TestWorld::StepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        _pacer.BeforeStep(*this, _dt);
        Step(_dt);
    }
}

void TestWorld::StepSeconds(float seconds) {
    // The microsecond taken off keeps a sum that rounds just short of the end from costing another
    // frame: 0.5 seconds at 1/60 is 30 frames, not 31.
    double end = GetClock().unscaledTime + seconds - 1e-6;
    while (GetClock().unscaledTime < end) {
        _pacer.BeforeStep(*this, _dt);
        Step(_dt);
    }
}

} // namespace eng::test

namespace eng::test {

SceneFile::BuildResult TestWorld::BuildScene(std::string_view json, std::string fileName) {
    auto file = SceneFile::Parse(json, std::move(fileName), &Assets());
    return file->Build(*this);
}

std::string TestWorld::SceneErrors(std::string_view json, std::string fileName) {
    auto file = SceneFile::Parse(json, std::move(fileName), &Assets());
    // Stays empty when the scene has no problems, so a test can compare with "".
    std::string out;
    for (const LoadError& e : file->Errors())
        out += e.Text() + "\n";
    return out;
}

Prefab* TestWorld::MakePrefab(std::string_view json, std::string path) {
    std::vector<LoadError> errors;
    Prefab* p = Assets().AddPrefabText(path, json, &errors);
    // Called whether or not a prefab came back, so problems reported beside a usable one are
    // logged too.
    AssetDatabase::LogErrors(errors);
    return p;
}

} // namespace eng::test
