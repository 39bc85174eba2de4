#pragma once
// Scenes: files under assets/scenes/, loaded by name ("Bootstrap", "Game",
// "MetaGame").
//
// LoadSceneAsync(name) returns a handle at once (progress 0). The file is read
// and checked in the next frame, which takes the progress to 0.9; while
// activation is not allowed it holds there. Once allowed, the scene activates
// at the end of that frame (after end-of-frame routines and deferred
// destroys): every loaded object except those kept with DontDestroyOnLoad is
// destroyed, then the new scene's objects are built and woken; progress reads
// 1 and the handle is done. Loads run one after another, in the order asked.
//
// A scene file with errors is never activated: its errors are logged, the
// handle is done and Failed(), its progress 1, and the loaded scene stays.

#include <deque>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/WorldModule.h"
#include "engine/data/FieldCodec.h"

namespace eng {

class SceneFile;
class World;

class SceneLoadHandle {
public:
    SceneLoadHandle() = default;

    // 0 until the file is read, 0.9 while it waits for activation, 1 when done.
    float Progress() const;
    bool IsDone() const;
    bool AllowSceneActivation() const;
    void SetAllowSceneActivation(bool allow);
    // True when the scene had errors and was not activated.
    bool Failed() const;
    // The errors of a failed load (already logged), root causes first.
    const std::vector<LoadError>& Errors() const;
    const std::string& SceneName() const;
    explicit operator bool() const { return bool(_state); }

private:
    friend class SceneManager;
    struct State;
    explicit SceneLoadHandle(std::shared_ptr<State> state)
        : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

class SceneManager : public WorldModule {
public:
    // The manager of a world (added on first use) and of the current world.
    static SceneManager& Of(World& world);
    static SceneManager& Current();

    explicit SceneManager(World& world);
    ~SceneManager() override;

    // Loading
    // Loads and activates a scene now (the start scene); false, errors logged, when it has errors
    // (the loaded scene then stays).
    bool LoadScene(const std::string& name);
    SceneLoadHandle LoadSceneAsync(const std::string& name);

    // The active scene
    // Name of the scene activated last ("" before the first).
    const std::string& ActiveSceneName() const { return _activeName; }
    SceneId ActiveScene() const;

    void OnPump() override;
    void OnFrameEnd() override;

private:
    // False, with the build errors logged and put in `errors`, when the scene could not be built.
    bool Activate(const std::string& name, const std::shared_ptr<const SceneFile>& file,
                  std::vector<LoadError>* errors = nullptr);

    World& _world;
    std::deque<std::shared_ptr<SceneLoadHandle::State>> _queue;
    std::string _activeName;
    SceneId _nextScene = 1;
};

// On the current world
SceneLoadHandle LoadSceneAsync(const std::string& name);
const std::string& GetActiveSceneName();

} // namespace eng
