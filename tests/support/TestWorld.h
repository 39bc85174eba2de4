#pragma once
// A headless world for tests: made current on construction, stepped with a
// fixed step (paced like the headless runner while HTTP requests are in
// flight), with the log captured and stderr quiet, and sounds recorded.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneFile.h"
#include "engine/runner/HeadlessPacer.h"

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

    // Scene data from JSON text
    // Checks a scene file and builds its objects here (Awake/OnEnable run); problems are in the result.
    SceneFile::BuildResult BuildScene(std::string_view json, std::string fileName = "test.json");
    // Checks a scene file without building it; its problems as text, one per line.
    std::string SceneErrors(std::string_view json, std::string fileName = "test.json");
    // A prefab from JSON text in this world's asset database (nullptr, errors logged, when it does not
    // check).
    Prefab* MakePrefab(std::string_view json, std::string path = "prefabs/test.json");
    AssetDatabase& Assets() { return AssetDatabase::Of(*this); }

    LogCapture log;

private:
    void CheckSoundsAreListed();

    float _dt;
    HeadlessPacer _pacer;
};

} // namespace eng::test
