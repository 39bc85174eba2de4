/*
 * Keeps game objects and components alive, calls them in a fixed order once per frame and tears
 * them down again. A component passes through injection, Awake, OnEnable and a queued Start; from
 * then on a bit per frame pass marks it live, and the passes visit only marked places. Ordinary
 * destroys are queued and carried out near the end of the frame, so that a component asking for
 * its own end is not freed under its own call. Callbacks may create, enable or destroy things at
 * almost any point, which is why the loops here work on copies, on weak references or on indices
 * read anew.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/routine/Task.h"

namespace eng {
namespace {
// Set by the first world made, by Step, by MakeCurrent and by a world's destructor.
std::atomic<World*> g_current{nullptr};
// Worlds alive, oldest first: when the current one goes, the newest left takes over.
std::vector<World*>& AliveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
// Shared by all worlds and never reset, so a new world's frames go on counting from the last
// one's.
std::atomic<uint64_t> g_stepSerial{0};
} // namespace

// ---- modules -------------------------------------------------------------------

void World::InsertModule(const std::type_info& type, std::unique_ptr<WorldModule> module) {
    // upper_bound puts a newcomer behind modules of equal rank: rank 2 added to ranks 1, 2, 2, 4
    // lands at index 3.
    auto at = std::upper_bound(_modules.begin(), _modules.end(), module->Rank(),
                               [](ModuleRank rank, const auto& m) { return rank < m->Rank(); });
    const size_t index = size_t(at - _modules.begin());
    // A second module of the same type takes over the lookup entry, but both stay in _modules and
    // both are run.
    auto known = std::find_if(_moduleByType.begin(), _moduleByType.end(),
                              [&](const auto& entry) { return *entry.first == type; });
    if (known != _moduleByType.end())
        known->second = module.get();
    else
        _moduleByType.emplace_back(&type, module.get());
    // The lookup entry above had to be filled first: after this move, `module` is empty.
    _modules.insert(at, std::move(module));
    // A pass in progress keeps its place: the module it is calling moved one on.
    for (size_t* cursor : _moduleCursors)
        if (index <= *cursor) ++*cursor;
}

// Walks by index because fn may add a module and make the vector reallocate. The index is
// published in _moduleCursors so that InsertModule can shift it; without that, an insert at or
// before the current place would make the loop call the same module twice. Nested walks each push
// their own cursor and pop it in reverse order.
template <class F>
void World::ForEachModule(F&& fn) {
    size_t i = 0;
    _moduleCursors.push_back(&i);
    for (; i < _modules.size(); ++i) {
        WorldModule* m = _modules[i].get();
        Log::Guarded([&] { fn(*m); });
    }
    _moduleCursors.pop_back();
}

// ---- world ---------------------------------------------------------------------

World::World() {
    // A later world does not take over by being made; it becomes current through Step or
    // MakeCurrent.
    AliveWorlds().push_back(this);
    if (!g_current) g_current = this;
}

// Becomes current first, so that free functions such as Destroy act on this world when teardown
// callbacks use them. _shuttingDown keeps RunInjected and SyncComponent from waking anything new
// meanwhile.
World::~World() {
    g_current = this;
    _shuttingDown = true;
    ForEachModule([&](WorldModule& m) { m.OnShutdown(); });
    // Objects go as in a quit: every root, children first.
    std::vector<GameObject*> roots = _roots;
    // Walks the copy because DestroyNow takes each root out of _roots.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        DestroyNow(*it);
    // Frees whatever is still registered, such as objects that teardown callbacks created. Modules
    // go after objects, routines and task frames, so they still exist while those are taken down.
    _objects.clear();
    _routines.Clear();
    detail::DestroyTaskFrames(this);
    while (!_modules.empty())
        _modules.pop_back(); // reverse of run order
    auto& alive = AliveWorlds();
    std::erase(alive, this);
    g_current = alive.empty() ? nullptr : alive.back();
}

World* World::Current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

// ---- frame ------------------------------------------------------------------

uint64_t World::StepSerial() { return g_stepSerial; }

// Making this world current comes first, since the callbacks below reach it through
// World::Current(). All clock values are set before the first callback, so the whole frame sees
// the same time.
void World::Step(float unscaledDt) {
    g_current = this;
    ++g_stepSerial;
    Clock& c = _clock;
    c.frameCount++;
    c.unscaledDeltaTime = unscaledDt;
    c.unscaledTime += unscaledDt;
    c.realtimeSinceStartup += unscaledDt;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 0.5, a frame of 0.3 s
    // gives 0.05 s of game time, while the unscaled clocks advance by the full 0.3.
    c.deltaTime = std::min(unscaledDt, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;
    _routines.frame = c.frameCount;
    _routines.time = c.time;
    _routines.realtime = c.realtimeSinceStartup;

    // 1. posted callbacks and pumps
    RunPosted();
    RunTimers();
    ForEachModule([&](WorldModule& m) { m.OnPump(); });

    // 2. fixed steps
    _fixedAccumulator += c.deltaTime;
    // The accumulator carries the rest over to later frames: 0.05 s at a step of 0.02 runs two
    // steps and keeps 0.01. At the limit the surplus is dropped: 0.25 s runs eight steps, leaves
    // 0.09, and fmod cuts that to 0.01.
    int steps = 0;
    const float fixedStep = c.fixedDeltaTime;
    // The small tolerance lets a step run when rounding left the sum a hair short. The remainder
    // may then dip below zero, which is why it is clamped after the loop.
    while (_fixedAccumulator >= fixedStep - 1e-6f && steps < 8) {
        _fixedAccumulator -= fixedStep;
        ++steps;
        c.fixedTime += fixedStep;
        c.inFixedStep = true;
        RunPass(Pass::Fixed);
        _routines.ResumeFixedWaits();
        ForEachModule([&](WorldModule& m) { m.OnFixedStep(fixedStep); });
        c.inFixedStep = false;
    }
    // A long stall is not caught up beyond eight steps.
    if (steps == 8 && _fixedAccumulator >= fixedStep)
        _fixedAccumulator = std::fmod(_fixedAccumulator, fixedStep);
    if (_fixedAccumulator < 0.0f) _fixedAccumulator = 0.0f;

    // 3. input
    ForEachModule([&](WorldModule& m) { m.OnInput(); });

    // 4. Start
    RunStarts();

    // 5. Update (components created during Update start next frame)
    RunPass(Pass::Update);

    // 6. routines
    _routines.ResumeFrameWaits(c.frameCount, c.time, c.realtimeSinceStartup);

    // 7. tweens
    ForEachModule([&](WorldModule& m) { m.OnTweens(); });

    // 8. LateUpdate and service ticks
    RunPass(Pass::Late);
    ForEachModule([&](WorldModule& m) { m.OnLateTick(); });

    // 9. render
    ForEachModule([&](WorldModule& m) { m.OnRender(); });

    // 10. end of frame, then deferred destroys
    _routines.ResumeEndOfFrameWaits();
    // Objects destroyed during the frame have still been through the render step. Compaction
    // follows, so it sees the holes just made, and no pass is running whose places it could shift.
    ProcessDestroys();
    CompactBehaviours();
    ForEachModule([&](WorldModule& m) { m.OnFrameEnd(); });
}

void World::Post(std::function<void()> fn) {
    std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(fn));
}

// Swaps the queue out under the lock and runs it unlocked. A callback may therefore call Post
// itself without deadlocking on the mutex; what it posts runs next frame.
void World::RunPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_postMutex);
        batch.swap(_posted);
    }
    for (auto& fn : batch)
        Log::Guarded(fn);
}

// The deadline is on the real-time clock, so neither the time scale nor the frame-time cap delays
// it. Ids start at 1, which leaves 0 free to mean no timer.
uint64_t World::AddRealtimeTimer(float seconds, std::function<void()> fn) {
    uint64_t id = ++_nextTimerId;
    _timers.push_back({id, _clock.realtimeSinceStartup + seconds, std::move(fn)});
    return id;
}

// Reaches only timers still waiting; one that RunTimers has already taken out as due runs
// regardless. An unknown id does nothing.
void World::CancelTimer(uint64_t id) {
    std::erase_if(_timers, [&](const Timer& t) { return t.id == id; });
}

// Due timers are moved out before any is called, so a callback can add or cancel timers without
// disturbing the list being filtered. They run in the order they were added, not by deadline.
void World::RunTimers() {
    if (_timers.empty()) return;
    std::vector<Timer> due;
    std::erase_if(_timers, [&](Timer& t) {
        if (t.at > _clock.realtimeSinceStartup) return false;
        due.push_back(std::move(t));
        return true;
    });
    for (auto& t : due)
        Log::Guarded(t.fn);
}

void World::RunStarts() {
    // Components enabled by a Start start in this same pass.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        // Empty when the component was destroyed while it waited.
        Component* c = _startQueue[i].Get();
        if (!c) continue;
        // Cleared before the checks, so that a component disabled while waiting can be queued
        // again by its next enable.
        c->_startQueued = false;
        if (c->_started || !c->_enabledCalled) continue;
        // Set before the call, and the places are marked live here, so the component gets its
        // first Update in this same frame.
        c->_started = true;
        MarkPassSlots(c);
        Log::Guarded([&] { c->Start(); });
    }
    _startQueue.clear();
}

// The two flags keep a component in the queue at most once and out of it for good after its Start.
void World::QueueStart(Component* c) {
    if (c->_started || c->_startQueued) return;
    c->_startQueued = true;
    _startQueue.emplace_back(c);
}

// ---- objects ------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* go = owned.get();
    // Keyed by instance id; DestroyNow erases by the same id, which frees the object.
    _objects.emplace(go->GetInstanceID(), std::move(owned));
    go->_scene = _activeScene;
    // The transform is wired up by hand as the first component, so code here can use
    // go->_transform without a null check.
    auto t = std::make_unique<Transform>();
    t->_gameObject = go;
    go->_transform = t.get();
    go->_components.push_back(std::move(t));
    // Must be set before SetParent below: while _pendingAwake is on, SyncComponent leaves the
    // object's components alone.
    if (_batchDepth > 0) {
        go->_pendingAwake = true;
        _batchObjects.emplace_back(go);
    }
    AddRoot(go);
    if (parent) go->_transform->SetParent(parent, false);
    return go;
}

// Gives the component the next place in each pass, with its bit off until it is enabled and
// started. A word of bits is added when the places outgrow those present: the 65th component needs
// a second word, as 1 * 64 < 65.
void World::RegisterComponent(Component* c) {
    ++_structureSerial;
    if (dynamic_cast<Transform*>(c)) return; // transforms have no frame callbacks
    for (int p = 0; p < 3; ++p) {
        PassList& list = _passes[p];
        c->_passIndex[p] = uint32_t(list.components.size());
        list.components.push_back(c);
        if (list.live.size() * 64 < list.components.size()) list.live.push_back(0);
    }
}

// Place 70, for instance, is bit 6 of word 1.
void World::PassList::SetLive(size_t index, bool on) {
    const uint64_t bit = uint64_t(1) << (index % 64);
    if (on)
        live[index / 64] |= bit;
    else
        live[index / 64] &= ~bit;
}

// Has to follow each change of _enabledCalled or _started, because RunPass finds components by
// these bits alone.
void World::MarkPassSlots(Component* c) {
    const bool on = c->_enabledCalled && c->_started;
    for (int p = 0; p < 3; ++p)
        if (c->_passIndex[p] != Component::NotInPass) _passes[p].SetLive(c->_passIndex[p], on);
}

void World::RunPass(Pass pass) {
    // Components added during the pass are reached too (they start next frame).
    PassList& list = _passes[int(pass)];
    // Components live apart in memory; asking for the next ones early keeps a long list from waiting on
    // each one in turn.
    constexpr size_t Ahead = 48;
    // The size is read each time round, since a call may add components and with them a new word.
    for (size_t word = 0; word < list.live.size(); ++word) {
        // Only the set bits are visited; the word is read again after each call, since a call may turn
        // later places on or off.
        uint64_t above = 0;
        for (uint64_t bits = list.live[word]; bits != 0; bits = list.live[word] & above) {
            const unsigned bit = unsigned(std::countr_zero(bits));
            // Masks off the places already visited: after bit 5 only bits 6 to 63 remain. Bit 63
            // is a case of its own because shifting a 64-bit value by 64 is undefined. A component
            // turned on at an earlier place therefore waits for the next pass.
            above = bit == 63 ? 0 : ~uint64_t(0) << (bit + 1);
            const size_t i = word * 64 + bit;
            if (i + Ahead < list.components.size())
                if (const char* next = reinterpret_cast<const char*>(list.components[i + Ahead])) {
                    __builtin_prefetch(next);
                    __builtin_prefetch(next + 64);
                }
            // Not null here: LeavePass clears the bit together with the place.
            Component* b = list.components[i];
            // The bit already says live; reading the flags anyway starts loading the component's second
            // cache line (where its own fields begin) alongside the first, which halves a long pass.
            if (!b->_enabledCalled || !b->_started) continue;
            Log::Guarded([&] {
                if (pass == Pass::Fixed)
                    b->FixedUpdate();
                else if (pass == Pass::Update)
                    b->Update();
                else
                    b->LateUpdate();
            });
        }
    }
}

// Leaves a hole instead of erasing, because the other components remember their places by index
// and a pass may be under way. CompactBehaviours closes the holes later. A second call finds
// NotInPass and does nothing.
void World::LeavePass(Component* c, Pass pass) {
    uint32_t& index = c->_passIndex[int(pass)];
    if (index == Component::NotInPass) return;
    PassList& list = _passes[int(pass)];
    list.components[index] = nullptr;
    list.SetLive(index, false);
    ++list.holes;
    index = Component::NotInPass;
}

void World::RemoveFromPasses(Component* c) {
    for (int p = 0; p < 3; ++p)
        LeavePass(c, Pass(p));
}

void World::NotifyComponentAdded(Component* c) {
    ForEachModule([&](WorldModule& m) { m.OnComponentAdded(c); });
    // Built from data: OnInjected waits until the batch has read every field.
    if (!c->_gameObject->_pendingAwake) RunInjected(c);
}

// The flag goes up before the call, so a nested request cannot run OnInjected twice.
void World::RunInjected(Component* c) {
    if (c->_injected || c->IsDestroyed() || c->IsDestroyRequested() || _shuttingDown) return;
    c->_injected = true;
    Log::Guarded([&] { c->OnInjected(); });
}

// Dropping the flag first makes this run once, even when OnRelease leads back into a destroy.
void World::RunRelease(Component* c) {
    if (!c->_injected) return;
    c->_injected = false;
    Log::Guarded([&] { c->OnRelease(); });
}

// Compares what the component should be with what it was last told and makes only the calls that
// are due, so repeated calls do no harm. Awake depends on the object being active alone: a
// disabled component on an active object still gets it, but no OnEnable or Start.
void World::SyncComponent(Component* c) {
    GameObject* go = c->_gameObject;
    if (c->IsDestroyed() || go->_pendingAwake || _shuttingDown) return;
    if (go->_activeInHierarchy && !c->_awoken) {
        c->_awoken = true;
        Log::Guarded([&] { c->Awake(); });
        if (c->IsDestroyed()) return;
    }
    // Worked out after Awake, which may itself have switched the component or its object off or
    // asked for a destroy.
    bool want = go->_activeInHierarchy && c->_enabled && !c->IsDestroyRequested();
    if (want != c->_enabledCalled) ++_structureSerial;
    if (want && !c->_enabledCalled) {
        // State, bits and start queue are settled before OnEnable, so a callback that comes back
        // into this method finds nothing left to do.
        c->_enabledCalled = true;
        MarkPassSlots(c);
        QueueStart(c);
        Log::Guarded([&] { c->OnEnable(); });
    } else if (!want && c->_enabledCalled) {
        c->_enabledCalled = false;
        MarkPassSlots(c);
        Log::Guarded([&] { c->OnDisable(); });
    }
}

void World::RefreshActive(GameObject* root) {
    ++_structureSerial;
    // Recompute activity for the subtree first, then run callbacks on a snapshot
    // (callbacks may change the hierarchy again; syncing is idempotent).
    std::vector<Ref<GameObject>> changed;
    // Goes down into children even where nothing changed. An object without a parent counts as
    // having an active one.
    std::function<void(GameObject*, bool)> walk = [&](GameObject* go, bool parentActive) {
        bool now = parentActive && go->_activeSelf;
        if (now != go->_activeInHierarchy) {
            go->_activeInHierarchy = now;
            changed.emplace_back(go);
        }
        for (Transform* ch : go->_transform->_children)
            walk(ch->GetGameObject(), now);
    };
    Transform* parent = root->_transform->_parent;
    walk(root, parent ? parent->GetGameObject()->_activeInHierarchy : true);
    // The references come back empty for objects that an earlier callback destroyed.
    for (auto& ref : changed) {
        GameObject* go = ref.Get();
        if (!go) continue;
        if (!go->_activeInHierarchy)
            for (size_t i = 0; i < go->_components.size(); ++i)
                go->_components[i]->StopAllCoroutines();
        // By index with the size read anew, since callbacks may add components to this very
        // object.
        for (size_t i = 0; i < go->_components.size(); ++i)
            SyncComponent(go->_components[i].get());
    }
}

void World::BeginCreation() { ++_batchDepth; }

// Only the outermost close does the work; a close without an open batch is ignored. The list is
// moved out first, so that callbacks can open a batch of their own.
void World::EndCreation() {
    if (_batchDepth == 0) return;
    if (--_batchDepth > 0) return;
    std::vector<Ref<GameObject>> batch = std::move(_batchObjects);
    _batchObjects.clear();
    for (auto& r : batch)
        if (GameObject* go = r.Get()) go->_pendingAwake = false;
    // Awake + OnEnable per component, objects in hierarchy order.
    std::vector<GameObject*> order;
    // Starts only from objects whose parent is not in the batch, so no object is collected twice.
    // With A, its child B, and C under an older object, the starts are A and C and the order is A,
    // B, C.
    for (auto& r : batch) {
        GameObject* go = r.Get();
        if (!go) continue;
        Transform* p = go->_transform->_parent;
        bool parentInBatch = p && std::any_of(batch.begin(), batch.end(), [&](const Ref<GameObject>& b) {
                                 return b.Get() == p->GetGameObject();
                             });
        if (!parentInBatch) CollectHierarchy(go, order, true);
    }
    // Weak references from here on, as any callback below may destroy objects later in the list.
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    // Every component of the tree, active or not, is injected before the first Awake of it.
    for (auto& r : refs) {
        GameObject* go = r.Get();
        if (!go) continue;
        for (size_t i = 0; i < go->_components.size(); ++i)
            RunInjected(go->_components[i].get());
    }
    for (auto& r : refs) {
        GameObject* go = r.Get();
        if (!go) continue;
        for (size_t i = 0; i < go->_components.size(); ++i)
            SyncComponent(go->_components[i].get());
    }
}

void World::Destroy(Object* obj, float delay) {
    if (!obj || obj->IsDestroyed()) return;
    // Measured in scaled game time, so it stands still while the time scale is 0. The object is
    // not marked as requested yet and behaves normally until the delay is over.
    if (delay > 0.0f) {
        _delayedDestroy.push_back({Ref<Object>(obj), _clock.time + delay});
        return;
    }
    // A repeated request in the same frame is dropped, so an object is queued once.
    if (obj->_destroyRequested) return;
    if (dynamic_cast<Transform*>(obj)) {
        Log::Error("Destroying the transform component is not allowed; destroy its GameObject instead");
        return;
    }
    obj->_destroyRequested = true;
    _pendingDestroy.emplace_back(obj);
}

void World::DestroyImmediate(Object* obj) {
    if (!obj || obj->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) return;
        DestroyComponentNow(c);
    }
}

// Delayed entries come first: those now due go through Destroy into the pending list and are
// carried out in this same call.
void World::ProcessDestroys() {
    if (!_delayedDestroy.empty()) {
        std::vector<DelayedDestroy> still;
        for (auto& d : _delayedDestroy) {
            if (!d.target) continue;
            if (_clock.time >= d.at)
                Destroy(d.target.Get());
            else
                still.push_back(d);
        }
        _delayedDestroy = std::move(still);
    }
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!_pendingDestroy.empty()) {
        std::vector<Ref<Object>> batch = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (auto& r : batch) {
            Object* o = r.Get();
            // Already gone, for example as the child of an object earlier in the batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

// Takes down a whole subtree, children from last to first. All components of an object get
// OnDisable before the first OnDestroy, so none is still enabled when its neighbours are torn
// down.
void World::DestroyNow(GameObject* go) {
    if (go->IsDestroyed()) return;
    ++_structureSerial;
    go->_destroyRequested = true;
    // Children first.
    std::vector<Transform*> children = go->_transform->_children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject* child = (*it)->GetGameObject();
        if (!child->IsDestroyed()) DestroyNow(child);
    }
    Ref<GameObject> self(go);
    for (size_t i = 0; i < go->_components.size(); ++i) {
        Component* c = go->_components[i].get();
        c->_destroyRequested = true;
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            MarkPassSlots(c);
            Log::Guarded([&] { c->OnDisable(); });
        }
    }
    for (size_t i = 0; i < go->_components.size(); ++i) {
        Component* c = go->_components[i].get();
        c->StopAllCoroutines();
        // A component that never woke gets no OnDestroy, but it still gets OnRelease if it was
        // injected.
        if (c->_awoken) Log::Guarded([&] { c->OnDestroy(); });
        RunRelease(c);
    }
    if (!self) return; // destroyed re-entrantly by a callback
    for (auto& c : go->_components) {
        // The pass lists hold plain pointers, so the places must be emptied before the component
        // is freed.
        RemoveFromPasses(c.get());
        c->MarkDestroyed();
    }
    // Children destroyed during callbacks above may still hang here.
    for (Transform* ch : std::vector<Transform*>(go->_transform->_children)) {
        if (!ch->GetGameObject()->IsDestroyed()) DestroyNow(ch->GetGameObject());
    }
    if (Transform* p = go->_transform->_parent)
        p->RemoveChild(go->_transform);
    else
        RemoveRoot(go);
    go->_transform->_parent = nullptr;
    go->MarkDestroyed();
    // Frees the object together with its components and transform, so nothing may touch `go` after
    // this.
    _objects.erase(go->GetInstanceID());
}

// The single-component form of DestroyNow, with the same order of callbacks. Erasing it from the
// object's list frees it and so comes last.
void World::DestroyComponentNow(Component* c) {
    ++_structureSerial;
    c->_destroyRequested = true;
    if (c->_enabledCalled) {
        c->_enabledCalled = false;
        MarkPassSlots(c);
        Log::Guarded([&] { c->OnDisable(); });
    }
    c->StopAllCoroutines();
    if (c->_awoken) Log::Guarded([&] { c->OnDestroy(); });
    RunRelease(c);
    if (c->IsDestroyed()) return;
    RemoveFromPasses(c);
    c->MarkDestroyed();
    auto& list = c->_gameObject->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::CompactBehaviours() {
    for (int p = 0; p < 3; ++p) {
        PassList& list = _passes[p];
        // Compacts only when holes number more than 64 and exceed a quarter of the places: 100
        // holes in 300 places qualify, 100 in 400 do not. This keeps small or mostly full lists
        // from being rewritten for little gain.
        if (list.holes <= 64 || list.holes * 4 <= list.components.size()) continue;
        size_t j = 0;
        for (Component* c : list.components) {
            if (!c) continue;
            c->_passIndex[p] = uint32_t(j);
            // Packing in place works because j never runs ahead of the place being read; creation
            // order is kept.
            list.components[j++] = c;
        }
        list.components.resize(j);
        // The places have moved, so the old bits mean nothing now and are rebuilt from the same
        // two flags MarkPassSlots uses.
        list.live.assign((j + 63) / 64, 0);
        for (size_t i = 0; i < j; ++i)
            list.SetLive(i, list.components[i]->_enabledCalled && list.components[i]->_started);
        list.holes = 0;
    }
}

// Any object of a tree may be passed; the whole tree moves from its root, because DestroyScene
// looks only at the scene of roots.
void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform* root = obj->_transform;
    while (root->_parent)
        root = root->_parent;
    SetSceneRecursive(root->GetGameObject(), DontDestroyScene);
}

void World::SetSceneRecursive(GameObject* go, SceneId scene) {
    go->_scene = scene;
    for (Transform* ch : go->_transform->_children)
        SetSceneRecursive(ch->GetGameObject(), scene);
}

// Children go with their root whatever scene they carry themselves. The objects last until the
// pending destroys are processed.
void World::DestroyScene(SceneId scene) {
    for (GameObject* go : std::vector<GameObject*>(_roots))
        if (go->_scene == scene) Destroy(go);
}

void World::AddRoot(GameObject* go) {
    ++_structureSerial;
    _roots.push_back(go);
}

void World::RemoveRoot(GameObject* go) {
    ++_structureSerial;
    // From the back: a quit or a scene change destroys roots last first.
    auto it = std::find(_roots.rbegin(), _roots.rend(), go);
    // A reverse iterator's base() points one past its element, hence the step: for a match at
    // index 3, base() is index 4 and next(it).base() is index 3.
    if (it != _roots.rend()) _roots.erase(std::next(it).base());
}

// Lists a parent before its children. Without inactive objects the walk can stop at the first
// inactive one, as everything below it is inactive too.
void World::CollectHierarchy(GameObject* go, std::vector<GameObject*>& out, bool includeInactive) const {
    if (!includeInactive && !go->_activeInHierarchy) return;
    out.push_back(go);
    for (Transform* ch : go->_transform->_children)
        CollectHierarchy(ch->GetGameObject(), out, includeInactive);
}

std::vector<GameObject*> World::ObjectsInHierarchyOrder(bool includeInactive) const {
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    for (GameObject* r : _roots)
        CollectHierarchy(r, out, includeInactive);
    return out;
}

// Builds the full list of active objects on each call, so a result needed every frame is better
// kept.
GameObject* World::Find(const std::string& name) const {
    for (GameObject* go : ObjectsInHierarchyOrder(false))
        if (go->GetName() == name) return go;
    return nullptr;
}

// Only records the wish; the frame in progress runs to its end.
void World::RequestQuit(int exitCode) {
    _quitRequested = true;
    _exitCode = exitCode;
}

// ---- free functions ---------------------------------------------------------------

void Destroy(Object* obj, float delay) { World::Current()->Destroy(obj, delay); }
// Like its neighbours, needs a living world, since Current() is nullptr without one.
void DestroyImmediate(Object* obj) { World::Current()->DestroyImmediate(obj); }
void DontDestroyOnLoad(GameObject* obj) { World::Current()->DontDestroyOnLoad(obj); }

} // namespace eng
