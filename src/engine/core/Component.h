#pragma once
// Component: a piece of behaviour on a GameObject, driven by the world's frame.
//
// Lifecycle: OnInjected once its services are injected (inactive objects
// too); Awake once when its object is first active in the hierarchy;
// OnEnable after Awake and at every re-enable; Start once before its first
// Update; OnDisable when it or its object stops being active; OnDestroy when
// destroyed (only if it had awoken); OnRelease when destroyed after
// OnInjected ran (awoken or not).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/DataIssue.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    // Allocation: components of one size come from shared slabs, in creation order, so the frame passes
    // (which walk components in creation order) walk memory in order too.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t align) { ::operator delete(p, align); }

    // Owner
    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;

    // Enabled state
    bool IsEnabled() const { return _enabled; }
    // Turns the component on or off; OnEnable/OnDisable follow when its object is active.
    void SetEnabled(bool enabled);
    // True while enabled on an object active in the hierarchy (OnEnable has run, OnDisable not yet).
    bool IsActiveAndEnabled() const { return _enabledCalled; }

    // Lifecycle (override in components)
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class without its own Update, FixedUpdate or LateUpdate drops out of that pass after its first
    // call, so idle components cost the frame nothing there.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Injection (also on objects inactive in the hierarchy)
    // Once, right after the world's injection step filled the injected fields: for objects built from
    // a scene, a prefab or Instantiate when the whole tree is built (designer fields read, references
    // resolved), before its first Awake; for a component added by code, at AddComponent. Runs whether
    // or not the object is active, so a component may subscribe here while it sits under a hidden parent.
    virtual void OnInjected() {}
    // Once, when a component whose OnInjected ran is destroyed, after OnDestroy (which only runs if it
    // had awoken), also when the world ends: undo here what OnInjected set up, so it never outlives it.
    virtual void OnRelease() {}

    // Physics contacts (sent in the fixed step)
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // Designer data
    // Checks the designer-set fields; called with the component built and its references resolved,
    // before Awake (by `--check-assets` for every component of every scene and prefab). Override to
    // return one issue per problem; the default finds none. Must not change the component.
    virtual std::vector<DataIssue> CheckData() const { return {}; }

    // Routines
    // Runs the routine at once up to its first wait; refused (empty handle, error logged) on an inactive
    // object.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();
    int RunningRoutineCount() const { return _routines ? int(_routines->size()) : 0; }

    // Finding (forwarded to the owner object)
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Used by the world to call lifecycle methods exactly once each.
    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }
    bool HasBeenInjected() const { return _injected; }

protected:
    Component();

private:
    friend class GameObject;
    friend class World;
    friend class RoutineState;
    void AdoptRoutine(const std::shared_ptr<RoutineState>& r);
    void ReleaseRoutine(RoutineState* r);

    GameObject* _gameObject = nullptr;
    // Made by the first routine: most components never run one, and the frame passes walk less memory.
    std::unique_ptr<std::vector<std::shared_ptr<RoutineState>>> _routines;
    uint32_t _passIndex[3] = {NotInPass, NotInPass, NotInPass}; // in the world's fixed/update/late lists
    static constexpr uint32_t NotInPass = UINT32_MAX;
    bool _enabled = true;
    bool _injected = false; // OnInjected has run
    bool _awoken = false;
    bool _enabledCalled = false;
    bool _started = false;
    bool _startQueued = false;
};

} // namespace eng
