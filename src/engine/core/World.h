#pragma once
// World: owns every object and runs the frame on one thread.
//
// Frame order: 1 posted callbacks and pumps; 2 fixed steps (FixedUpdate,
// fixed-step routines, physics, contacts); 3 input; 4 Start; 5 Update;
// 6 routines; 7 tweens; 8 LateUpdate and service ticks; 9 render; 10
// end-of-frame routines, then deferred destroys.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/WorldModule.h"
#include "engine/routine/RoutineScheduler.h"

namespace eng {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the engine's free functions and Time act on.
    static World* Current();
    void MakeCurrent();

    // Frame
    // Runs one frame that advanced the unscaled clock by unscaledDt seconds.
    void Step(float unscaledDt);
    // Number of frames any world of this process has begun (tells frames of successive worlds apart).
    static uint64_t StepSerial();
    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }
    // The only thread-safe entry point: runs fn on the main thread at the start of the next frame.
    void Post(std::function<void()> fn);

    // Timers: fn runs at the start of the first frame at which `seconds` of
    // unscaled time have passed. Returns an id for CancelTimer.
    uint64_t AddRealtimeTimer(float seconds, std::function<void()> fn);
    void CancelTimer(uint64_t id);

    // Objects
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Destroys an object or component at the end of the frame (after `delay` seconds of game time).
    void Destroy(Object* obj, float delay = 0.0f);
    // Destroys at once; for tests and tools, never from inside the object's own callbacks.
    void DestroyImmediate(Object* obj);
    // Keeps a root object (and its children) across scene loads.
    void DontDestroyOnLoad(GameObject* obj);
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    // Changes whenever an object or component comes or goes, an object moves in the hierarchy, or one
    // turns active or inactive, enabled or disabled: what a cache of the hierarchy's shape compares.
    uint64_t StructureSerial() const { return _structureSerial; }
    // Every object, depth first in sibling order from the roots.
    std::vector<GameObject*> ObjectsInHierarchyOrder(bool includeInactive = true) const;
    size_t ObjectCount() const { return _objects.size(); }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // The first object in hierarchy order with this name (active only), or nullptr.
    GameObject* Find(const std::string& name) const;

    // Scenes
    SceneId GetActiveScene() const { return _activeScene; }
    // New objects are created in the active scene.
    void SetActiveScene(SceneId scene) { _activeScene = scene; }
    // Destroys (deferred) every root object of a scene.
    void DestroyScene(SceneId scene);

    // Creation batches: objects created while a batch is open get their
    // Awake/OnEnable when the outermost batch closes, in hierarchy order.
    void BeginCreation();
    void EndCreation();

    // Modules (run in the order of their rank, see WorldModule.h)
    template <class T, class... A>
    T* AddModule(A&&... args);
    template <class T>
    T* GetModule() const;
    // Every module that implements interface I, in run order.
    template <class I>
    std::vector<I*> FindModules() const {
        std::vector<I*> out;
        for (const auto& m : _modules)
            if (auto* i = dynamic_cast<I*>(m.get())) out.push_back(i);
        return out;
    }

    // Routines
    RoutineScheduler& Routines() { return _routines; }

    // Quitting
    void RequestQuit(int exitCode = 0);
    // The status the run ends with when it stops at a limit (a fatal error shown to the player).
    void SetExitCode(int exitCode) { _exitCode = exitCode; }
    bool QuitRequested() const { return _quitRequested; }
    int ExitCode() const { return _exitCode; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // Places a module after every module of its rank or an earlier one.
    void InsertModule(const std::type_info& type, std::unique_ptr<WorldModule> module);
    // Calls fn on every module in run order; modules added meanwhile are reached when they rank later.
    // (Defined in World.cpp, its only user.)
    template <class F>
    void ForEachModule(F&& fn);

    // The frame passes that call components: FixedUpdate, Update, LateUpdate. Each keeps its components
    // in creation order; one whose class has no own method for a pass leaves it (LeavePass). A pass
    // visits only the places marked live (enabled and started): most components of a scene sit in
    // inactive rooms and windows, and walking past them cost more than the calls.
    enum class Pass { Fixed = 0, Update = 1, Late = 2 };
    void RegisterComponent(Component* c);
    // Marks a component's places live or not after its enabled or started state changed.
    void MarkPassSlots(Component* c);
    void RunPass(Pass pass);
    void LeavePass(Component* c, Pass pass);
    void RemoveFromPasses(Component* c);
    // Tells the modules about a new component, before its Awake.
    void NotifyComponentAdded(Component* c);
    // OnInjected once per component; OnRelease once for those it ran on.
    void RunInjected(Component* c);
    void RunRelease(Component* c);
    // Brings a component's Awake/OnEnable/OnDisable up to date with its state.
    void SyncComponent(Component* c);
    void RefreshActive(GameObject* root);
    void QueueStart(Component* c);
    void RunStarts();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ProcessDestroys();
    void CompactBehaviours();
    void RunPosted();
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void SetSceneRecursive(GameObject* go, SceneId scene);
    void CollectHierarchy(GameObject* go, std::vector<GameObject*>& out, bool includeInactive) const;

    struct Timer {
        uint64_t id;
        double at;
        std::function<void()> fn;
    };
    void RunTimers();

    struct DelayedDestroy {
        Ref<Object> target;
        double at;
    };

    Clock _clock;
    float _fixedAccumulator = 0.0f;
    RoutineScheduler _routines;
    std::unordered_map<int, std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    struct PassList {
        std::vector<Component*> components; // creation order; nullptr where removed
        std::vector<uint64_t> live;         // a bit per place: its component is enabled and started
        size_t holes = 0;
        void SetLive(size_t index, bool on);
    };
    PassList _passes[3];
    uint64_t _structureSerial = 0;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Object>> _pendingDestroy;
    std::vector<DelayedDestroy> _delayedDestroy;
    std::vector<Ref<GameObject>> _batchObjects;
    int _batchDepth = 0;
    std::vector<std::unique_ptr<WorldModule>> _modules;
    // A handful of modules, asked for many times a frame: a short list compared by type_info address.
    std::vector<std::pair<const std::type_info*, WorldModule*>> _moduleByType;
    std::vector<size_t*> _moduleCursors; // the index of each module pass in progress
    std::vector<Timer> _timers;
    uint64_t _nextTimerId = 0;
    std::mutex _postMutex;
    std::vector<std::function<void()>> _posted;
    SceneId _activeScene = 0;
    bool _quitRequested = false;
    int _exitCode = 0;
    bool _shuttingDown = false;
};

// Free functions acting on the current world
void Destroy(Object* obj, float delay = 0.0f);
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(GameObject* obj);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current()->FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current()->FindObjectsOfType<T>(includeInactive);
}

// ---- templates ----

template <class T, class... A>
T* World::AddModule(A&&... args) {
    auto m = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = m.get();
    InsertModule(typeid(T), std::move(m));
    return raw;
}

template <class T>
T* World::GetModule() const {
    const std::type_info& type = typeid(T);
    for (const auto& [info, module] : _moduleByType)
        if (info == &type) return static_cast<T*>(module);
    // A type seen from two libraries may have two type_info objects: compare by name then.
    for (const auto& [info, module] : _moduleByType)
        if (*info == type) return static_cast<T*>(module);
    return nullptr;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (GameObject* go : ObjectsInHierarchyOrder(includeInactive))
        for (const auto& c : go->Components())
            if (auto* t = component_detail::Cast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* go : ObjectsInHierarchyOrder(includeInactive))
        for (const auto& c : go->Components())
            if (auto* t = component_detail::Cast<T>(c.get())) out.push_back(t);
    return out;
}

} // namespace eng
