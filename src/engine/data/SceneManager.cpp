/*
 * Replaces the loaded scene with another, either at once or spread over frames. LoadSceneAsync
 * queues a state that the caller's handle shares, OnPump reads and checks the file of the state in
 * front, and OnFrameEnd hands that file to Activate, which clears the old objects and builds the
 * new ones. LoadScene skips the queue and goes straight to Activate.
 */
#include "engine/data/SceneManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneFile.h"

namespace eng {

// Shared by the queue and the handles, so a load carries on when its caller drops the handle. A
// null file means the load is still to be read; both frame hooks test it to tell the stage.
struct SceneLoadHandle::State {
    std::string name;
    std::shared_ptr<const SceneFile> file;
    float progress = 0.0f;
    bool allow = true;
    bool done = false;
    bool failed = false;
    std::vector<LoadError> errors;
};

float SceneLoadHandle::Progress() const { return _state ? _state->progress : 0.0f; }
bool SceneLoadHandle::IsDone() const { return _state && _state->done; }
bool SceneLoadHandle::AllowSceneActivation() const { return _state && _state->allow; }
void SceneLoadHandle::SetAllowSceneActivation(bool allow) {
    if (_state) _state->allow = allow;
}
bool SceneLoadHandle::Failed() const { return _state && _state->failed; }
const std::vector<LoadError>& SceneLoadHandle::Errors() const {
    static const std::vector<LoadError> none;
    return _state ? _state->errors : none;
}
const std::string& SceneLoadHandle::SceneName() const {
    static const std::string none;
    return _state ? _state->name : none;
}

SceneManager& SceneManager::Of(World& world) {
    if (auto* m = world.GetModule<SceneManager>()) return *m;
    return *world.AddModule<SceneManager>(world);
}

SceneManager& SceneManager::Current() {
    World* w = World::Current();
    if (!w) throw std::logic_error("SceneManager::Current needs a current world");
    return Of(*w);
}

SceneManager::SceneManager(World& world)
    : WorldModule(ModuleRank::Scenes)
    , _world(world) {}

SceneManager::~SceneManager() = default;

SceneId SceneManager::ActiveScene() const { return _world.GetActiveScene(); }

bool SceneManager::LoadScene(const std::string& name) {
    auto file = AssetDatabase::Of(_world).LoadSceneFile(name);
    if (!file->Ok()) {
        AssetDatabase::LogErrors(file->Errors());
        return false;
    }
    return Activate(name, file);
}

SceneLoadHandle SceneManager::LoadSceneAsync(const std::string& name) {
    auto state = std::make_shared<SceneLoadHandle::State>();
    state->name = name;
    _queue.push_back(state);
    return SceneLoadHandle(state);
}

void SceneManager::OnPump() {
    if (_queue.empty()) return;
    auto& front = _queue.front();
    // Already read and waiting for activation. Later entries wait too, since only the front is
    // ever worked on.
    if (front->file) return;
    front->file = AssetDatabase::Of(_world).LoadSceneFile(front->name);
    if (front->file->Ok()) {
        front->progress = 0.9f;
        return;
    }
    AssetDatabase::LogErrors(front->file->Errors());
    Log::Error("Scene '" + front->name + "' has errors and is not loaded");
    // The results must be written before the pop, because front is a reference into the queue.
    front->errors = front->file->Errors();
    front->failed = true;
    front->done = true;
    front->progress = 1.0f;
    _queue.pop_front();
}

void SceneManager::OnFrameEnd() {
    if (_queue.empty()) return;
    // A copy of the pointer, not a reference: it keeps the state alive after the pop even if no
    // handle is left.
    auto front = _queue.front();
    if (!front->file || !front->allow) return;
    _queue.pop_front();
    front->failed = !Activate(front->name, front->file, &front->errors);
    front->file.reset(); // built: its parsed document would outlive the load in the caller's handle
    front->progress = 1.0f;
    front->done = true;
}

// The roots are walked in a copy of the list because destroying them changes the world's own. A
// build that fails returns false with the old objects already gone.
bool SceneManager::Activate(const std::string& name, const std::shared_ptr<const SceneFile>& file,
                            std::vector<LoadError>* errors) {
    // Everything loaded goes, except what was kept across loads.
    for (GameObject* root : std::vector<GameObject*>(_world.RootObjects()))
        if (!root->IsDestroyed() && root->GetScene() != DontDestroyScene) _world.DestroyImmediate(root);
    // Set before Build, which creates objects in the active scene. Ids count up from 1, so a
    // reload of the same name still gets a new id.
    _world.SetActiveScene(_nextScene++);
    _activeName = name;
    auto result = file->Build(_world);
    if (result.Ok()) return true;
    AssetDatabase::LogErrors(result.errors);
    if (errors) *errors = std::move(result.errors);
    return false;
}

SceneLoadHandle LoadSceneAsync(const std::string& name) {
    return SceneManager::Current().LoadSceneAsync(name);
}

const std::string& GetActiveSceneName() { return SceneManager::Current().ActiveSceneName(); }

} // namespace eng
