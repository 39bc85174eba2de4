#pragma once
// A subsystem attached to the world (physics, tweens, input, rendering,
// services). The world calls these hooks at their place in the frame, walking
// the modules in the order of their rank (ModuleRank below; modules of one rank
// in the order added), whenever and by whom each module was first added.
// Adding a module during a hook is safe: the pass in progress reaches it when
// it ranks after the module being called, and no module is called twice.

namespace eng {

class Component;
class GameObject;

// The run order of every world's modules, one engine-wide list: each hook walks the modules in this
// order, and the world destroys them in reverse. Game modules take their rank from here too.
enum class ModuleRank {
    // Assets first, so they go last: every other module and the services may hold them.
    Assets,
    // Which load-time hooks have run in the world; no frame work.
    LoadHooks,
    // Saved settings: torn down after the services, whose Dispose may still write them (so its
    // autosave tick also runs before theirs; what a service's Tick writes goes with the next one).
    Prefs,
    // The SDK stand-ins: torn down after the services and components that call them; their worker
    // threads are joined when the world shuts down.
    SdkStandIns,
    // Scene loads and unloads asked for last frame happen at the start of this one.
    Scenes,
    // HTTP answers that arrived since the last frame complete their requests, before anything of this
    // frame looks at them.
    HttpPump,
    // The script's presses, joystick and taps of this frame come before anything reads input.
    ScriptedInput,
    // Drivers of the scripted player (autoplay): hand it the next script once this frame's steps are played.
    Autoplay,
    // The interface applies the frame's input, the script's included, then runs its event system.
    Ui,
    // The physics of a fixed step: simulation, then contacts.
    Physics,
    // Ropes after the physics of the same step, so a rope follows a body that step moved.
    Ropes,
    // Tweens, then animators: a property both drive ends the frame at the animator's pose.
    Tweens,
    Animation,
    // The services: injection before Awake; their Tick after LateUpdate, before the ticks below.
    Services,
    // Pooled copies whose time is up go back before particles simulate them.
    Pool,
    Particles,
    // Sounds asked for during the frame start in it, the services' ticks included.
    Audio,
    // Rendering draws what every other module left; torn down first, while the GL context is current.
    Render,
};

class WorldModule {
public:
    explicit WorldModule(ModuleRank rank)
        : _rank(rank) {}
    virtual ~WorldModule() = default;

    // Its place in the run order.
    ModuleRank Rank() const { return _rank; }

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

private:
    ModuleRank _rank;
};

} // namespace eng
