#include "game/framework/SceneLoader.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tweens.h"
#include "game/framework/Fader.h"
#include "game/framework/SplashScreen.h"

namespace game {

namespace {
// The engine holds a load whose activation is not allowed at this progress.
constexpr float LoadedProgress = 0.9f;
} // namespace

eng::Ref<SceneLoader> SceneLoader::_instance;

SceneLoader* SceneLoader::instance() { return _instance.Get(); }

SceneLoader* SceneLoader::Provide() {
    if (SceneLoader* loader = instance()) return loader;
    return eng::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
}

void SceneLoader::Awake() {
    if (_instance && _instance.Get() != this) {
        eng::Destroy(GetGameObject());
        return;
    }
    _instance = this;
    if (GetTransform()->GetParent())
        eng::Log::Error("SceneLoader on " + GetGameObject()->GetName() +
                        ": it must sit on a root object to survive scene loads; move it to the top");
    else
        eng::DontDestroyOnLoad(GetGameObject());
}

void SceneLoader::LoadScene(const std::string& sceneName, bool activate) {
    if (_isLoading || _loadPending) return;
    if (eng::SceneManager::Of(*GetGameObject()->GetWorld()).ActiveSceneName() == sceneName) return;
    _loadPending = true;
    StartCoroutine(LoadSceneRoutine(sceneName, activate));
}

eng::Routine SceneLoader::LoadSceneRoutine(std::string sceneName, bool activate) {
    co_await eng::WaitForEndOfFrame();
    _isLoading = true;
    _async = eng::SceneManager::Of(*GetGameObject()->GetWorld()).LoadSceneAsync(sceneName);
    _async.SetAllowSceneActivation(false);
    while (_async.Progress() < LoadedProgress)
        co_await eng::NextFrame();
    if (activate) StartCoroutine(ActivateLastLoadedScene());
    while (!_async.IsDone())
        co_await eng::NextFrame();
    EndLoad();
    if (_async.Failed()) ReportFailedLoad();
}

void SceneLoader::ReportFailedLoad() {
    // The errors are logged already; the player sees the first root cause and the run counts as failed.
    const std::vector<eng::LoadError>& errors = _async.Errors();
    std::string line = "Scene '" + _async.SceneName() + "' cannot be loaded: " +
                       (errors.empty() ? std::string("it has errors") : errors.front().Line());
    eng::World& world = *GetGameObject()->GetWorld();
    if (auto* splash = world.FindObjectOfType<SplashScreen>(true)) splash->ShowError(line);
    world.SetExitCode(1);
}

void SceneLoader::EndLoad() {
    _isLoading = false;
    _loadPending = false;
}

eng::Routine SceneLoader::ActivateLastLoadedScene() {
    if (_async.Failed()) co_return; // nothing to show; the splash tells why
    eng::Tweens::KillAll();
    eng::Ref<Fader> fader(Fader::instance());
    if (fader) {
        auto fadedIn = std::make_shared<bool>(false);
        fader->FadeIn([fadedIn] { *fadedIn = true; });
        // A fade-in refused because another fade runs still ends when that one does.
        while (!*fadedIn && fader && fader->isFading())
            co_await eng::NextFrame();
    }
    _async.SetAllowSceneActivation(true);
    // In the game a load is always pending here; without one there is nothing to wait for.
    while (!_isLoading && _loadPending)
        co_await eng::NextFrame();
    if (fader) fader->FadeOut({});
}

ENG_REFLECT(SceneLoader, eng::Component) {}

} // namespace game
