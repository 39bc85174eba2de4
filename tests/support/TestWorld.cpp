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
    for (int i = 0; i < n; ++i)
        Step(_dt);
}

void TestWorld::StepSeconds(float seconds) {
    double end = GetClock().unscaledTime + seconds - 1e-6;
    while (GetClock().unscaledTime < end)
        Step(_dt);
}

} // namespace eng::test
