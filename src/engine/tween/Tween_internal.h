#pragma once
// Tween records behind the Tween handles: timing, loops, callbacks, and the
// value kinds. Shortcut functions build on ValueTween with a getter and a
// setter; new kinds derive from TweenCore and override Startup and Render.

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class World;
}

namespace eng::detail {

class SequenceCore;
class TweenManagerCore;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // Settings
    float duration = 0.0f; // one loop
    int loops = 1;         // -1: endless
    LoopType loopType = LoopType::Restart;
    float delay = 0.0f;
    Ease ease = DefaultEase;
    bool ignoreTimeScale = false;
    float timeScale = 1.0f;
    bool autoKill = true;
    bool relative = false;
    std::string id;
    Ref<Object> target;
    bool hasTarget = false;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill, onRewind;

    // State
    bool playing = true;
    bool backwards = false;
    bool complete = false;
    bool killed = false;
    bool startupDone = false;
    bool startFired = false;
    bool delayDone = false;
    // Zero-length tween finished in its creation call; cleared by the next tween phase.
    bool completedAtCreation = false;
    // Skipped by its sequence after its target died.
    bool dead = false;
    // Set while rendering: whether this render fires callbacks (sequences pass it on).
    bool renderCallbacks = false;
    float elapsedDelay = 0.0f;
    double position = 0.0; // seconds into the whole tween, loops included
    int completedLoops = 0;
    SequenceCore* parent = nullptr;

    // Timing
    // Seconds of all loops; infinity for endless loops; 0 for a zero-length tween.
    double FullDuration() const;
    // One frame of the tween phase: delay, start, move, callbacks.
    void Update(float dt);
    // Moves to a time (clamped to the tween), renders it and, when asked, fires callbacks.
    void GotoPosition(double pos, bool callbacks);
    // Driven by a parent sequence to a time of this tween.
    void GotoFromParent(double pos, bool forward, bool callbacks);

    // Control
    void Kill(bool complete);
    // Killed without callbacks (target gone, world shutting down).
    void KillSilently();
    // Killed by its parent sequence.
    void KillAsChild();
    bool Complete();
    void Restart(bool includeDelay);
    void Rewind();
    // Finishes a zero-length tween as soon as it exists.
    void CompleteAtCreation();
    // Undoes CompleteAtCreation (a delay was set, or a sequence took it).
    void RevertCreationComplete();
    // Re-renders the end state after a setting changed it (on a completed-at-creation tween).
    void RerenderEnd();

    bool TargetGone() const { return hasTarget && !target; }
    virtual bool IsSequence() const { return false; }
    // Turns the tween into a from-tween and shows its start at once; false when the kind cannot.
    virtual bool MakeFrom(bool /*relativeFrom*/) { return false; }

protected:
    // Takes the start values; false when the tween cannot run (logs why).
    virtual bool Startup() { return true; }
    // Recomputes end values from the start values (settings changed after startup).
    virtual void ComputeEnd() {}
    // Shows the tween at progress t (0..1) of loop loopIndex.
    virtual void Render(int loopIndex, float t) = 0;
    // The timeline crossed from one loop to another.
    virtual void OnLoopChange(int /*fromLoop*/, int /*toLoop*/) {}
    // Back at the start through Restart or Rewind.
    virtual void OnRestarted() {}
    virtual void OnKilled() {}

    // Progress after yoyo mirroring and easing.
    float Eased(int loopIndex, float t) const;
    int IncrementOf(int loopIndex) const { return loopType == LoopType::Incremental ? loopIndex : 0; }
    // Runs a callback; a throw is logged and play goes on.
    static void Fire(const std::function<void()>& fn);

private:
    bool EnsureStarted();
    void LoopAt(double pos, int& loopIndex, int& done, float& t) const;
};

// Arithmetic of tweened value types.
template <class T>
struct TweenMath {
    static T Add(const T& a, const T& b) { return a + b; }
    static T Sub(const T& a, const T& b) { return a - b; }
    static T At(const T& start, const T& change, float e) { return start + change * e; }
};

template <>
struct TweenMath<int> {
    static int Add(int a, int b) { return a + b; }
    static int Sub(int a, int b) { return a - b; }
    static int At(int start, int change, float e) { return start + Mathf::RoundToInt(float(change) * e); }
};

template <>
struct TweenMath<Color> {
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color At(const Color& s, const Color& c, float e) {
        return {s.r + c.r * e, s.g + c.g * e, s.b + c.b * e, s.a + c.a * e};
    }
};

// A value read with a getter and written with a setter.
template <class T>
class ValueTween : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T endValue{};
    T startValue{};
    T change{};

    bool MakeFrom(bool relativeFrom) override {
        T current = getter();
        startValue = relativeFrom ? TweenMath<T>::Add(current, endValue) : endValue;
        change = TweenMath<T>::Sub(current, startValue);
        _from = true;
        startupDone = true;
        setter(startValue);
        return true;
    }

protected:
    bool Startup() override {
        startValue = getter();
        ComputeEnd();
        return true;
    }
    void ComputeEnd() override {
        if (_from) return; // the ends were fixed when it became a from-tween
        T end = relative ? TweenMath<T>::Add(startValue, endValue) : endValue;
        change = TweenMath<T>::Sub(end, startValue);
    }
    void Render(int loopIndex, float t) override {
        setter(TweenMath<T>::At(startValue, change, Eased(loopIndex, t) + float(IncrementOf(loopIndex))));
    }

private:
    bool _from = false;
};

// Callbacks on a timeline.
class SequenceCore : public TweenCore {
public:
    struct Item {
        std::shared_ptr<TweenCore> tween; // empty for a callback
        std::function<void()> callback;
        double start = 0.0;
        double length = 0.0;
        bool touched = false;
    };

    SequenceCore() { ease = Ease::Linear; }
    bool IsSequence() const override { return true; }

    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    void InsertCallback(double at, std::function<void()> fn);
    void Shift(double seconds);
    // The timeline was rendered by the tween phase at least once.
    bool HasRun() const { return startupDone; }

    std::vector<Item> items;
    double lastInsertTime = 0.0;

protected:
    void Render(int loopIndex, float t) override;
    void OnLoopChange(int fromLoop, int toLoop) override;
    void OnRestarted() override;
    void OnKilled() override;

private:
    void RenderTime(double time);
    void RewindChildren();
    void FastForwardChildren();
    double SequenceTime(int loopIndex, float t) const;
    double _lastTime = -1.0; // timeline time last rendered in this loop; -1 before the loop starts
};

// Registers a new tween with the current world's tween phase; completes zero-length ones at once.
std::shared_ptr<TweenCore> Register(std::shared_ptr<TweenCore> tween);

// A getter/setter tween of T with the common settings.
template <class T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& end, float duration,
                     Object* target = nullptr) {
    auto t = std::make_shared<ValueTween<T>>();
    t->getter = std::move(getter);
    t->setter = std::move(setter);
    t->endValue = end;
    t->duration = duration;
    if (target) {
        t->target = Ref<Object>(target);
        t->hasTarget = true;
    }
    return Tween(Register(std::move(t)));
}

} // namespace eng::detail
