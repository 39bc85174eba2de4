#pragma once
// SceneLoader: the one way the game switches scenes. LoadScene starts a
// background load with its activation held back (the bootstrap preloads the
// level scene during the logo time); ActivateLastLoadedScene shows the loaded
// scene behind the fader. Lives on a root object of the first scene and is
// kept for the whole run; a second loader destroys itself.
//
// A scene that cannot be loaded is not shown: the first root cause of its
// errors goes on the splash, when there is one, and the run ends with status 1.
//
// One load at a time: a request while a load is pending (from the call on)
// or for the scene that is already active is dropped.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneManager.h"
#include "engine/routine/Routine.h"

namespace game {

class SceneLoader : public eng::Component {
    ENG_TYPE(SceneLoader)
public:
    // The loader of the run, or nullptr before the first scene made one.
    static SceneLoader* instance();
    // The loader of the run, made on a root object of its own when no scene brought one (a run started
    // in another scene than the first).
    static SceneLoader* Provide();

    void Awake() override;

    // Starts loading sceneName in the background; with activate it is shown behind the fader as soon
    // as it is loaded, otherwise it waits for ActivateLastLoadedScene.
    void LoadScene(const std::string& sceneName, bool activate);
    // Fades in, lets the last load activate and starts the fade-out in that same frame. Start it as a
    // routine on any component; it returns at once when no load is pending after the fade-in.
    eng::Routine ActivateLastLoadedScene();

    // A load asked for by LoadScene has not finished yet.
    bool IsLoadPending() const { return _loadPending; }
    // The background load runs (set one frame after the request, cleared once the scene is active).
    bool IsLoading() const { return _isLoading; }

private:
    eng::Routine LoadSceneRoutine(std::string sceneName, bool activate);
    void EndLoad();
    void ReportFailedLoad();

    static eng::Ref<SceneLoader> _instance;
    bool _isLoading = false;
    bool _loadPending = false;
    eng::SceneLoadHandle _async;
};

} // namespace game
