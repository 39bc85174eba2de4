#pragma once
// A headless world for tests: made current on construction, stepped with a
// fixed step, with the log captured and stderr quiet, and sounds recorded.

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
class RecordingAudioBackend;
}

namespace eng::test {

class TestWorld : public World {
public:
    explicit TestWorld(float frameDt = 1.0f / 60.0f);
    ~TestWorld();

    // Runs n frames of the fixed step.
    void StepFrames(int n = 1);
    // Runs frames until at least `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);
    float FrameDt() const { return _dt; }
    // Every call made to the audio manager, with its arguments, and the voices started.
    RecordingAudioBackend& Audio();

    LogCapture log;

private:
    float _dt;
};

} // namespace eng::test
