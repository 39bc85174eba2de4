#pragma once
// A subsystem attached to the world (physics, tweens, input, rendering,
// services). The world calls these hooks at their place in the frame, in the
// order the modules were added. Adding a module during a hook is safe; the
// pass in progress reaches it too (the world walks the list by index).

namespace eng {

class Component;
class GameObject;

class WorldModule {
public:
    virtual ~WorldModule() = default;

    // Phase 1, after posted callbacks (network pumps).
    virtual void OnPump() {}
    // Phase 2, once per fixed step after FixedUpdate and fixed-step routines (physics and contacts).
    virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
    // Phase 3 (input events, then the event system).
    virtual void OnInput() {}
    // Phase 7 (tweens).
    virtual void OnTweens() {}
    // Phase 8, after LateUpdate (service ticks).
    virtual void OnLateTick() {}
    // Phase 9 (rendering).
    virtual void OnRender() {}
    // Phase 10, after end-of-frame routines and deferred destroys.
    virtual void OnFrameEnd() {}
    // A component was added to an object, before its Awake (dependency injection).
    virtual void OnComponentAdded(Component* /*component*/) {}
    // The world is shutting down; objects are still alive.
    virtual void OnShutdown() {}
};

} // namespace eng
