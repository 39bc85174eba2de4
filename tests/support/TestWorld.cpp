#include "support/TestWorld.h"

#include <memory>

#include "engine/audio/AudioManager.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace eng::test {

TestWorld::TestWorld(float frameDt)
    : _dt(frameDt) {
    MakeCurrent();
    Log::SetStderrEnabled(false);
}

TestWorld::~TestWorld() { Log::SetStderrEnabled(true); }

RecordingAudioBackend& TestWorld::Audio() {
    AudioManager& audio = AudioManager::Of(*this);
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
    std::string out;
    for (const LoadError& e : file->Errors())
        out += e.Text() + "\n";
    return out;
}

Prefab* TestWorld::MakePrefab(std::string_view json, std::string path) {
    std::vector<LoadError> errors;
    Prefab* p = Assets().AddPrefabText(path, json, &errors);
    AssetDatabase::LogErrors(errors);
    return p;
}

} // namespace eng::test
