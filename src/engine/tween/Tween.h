#pragma once
// Tweens: values driven over time by the world's tween phase (phase 7).
//
//   Tweens::Move(transform, {0, 2, 0}, 1.5f).SetEase(Ease::OutBack).OnComplete([this] { Open(); });
//
// A Tween is a handle: copy it freely; once the tween is killed (or completed
// with auto-kill, the default) every call on it does nothing. Tweens advance
// in creation order; one created earlier in a frame advances in that frame's
// tween phase. A tween with no duration and no delay completes as soon as it
// is created: callbacks set on it afterwards in the same chain run at once,
// and a delay set afterwards puts it back to its start to wait.
//
// Start values are taken when a tween starts (after its delay), so a delayed
// move begins from wherever the object stands then. A tween with a target
// (transform tweens target their transform) stops silently when its target
// is destroyed. Killing, completing or creating tweens from inside any
// tween callback is safe.

#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"

namespace eng {

class Object;
class Tween;
class Sequence;

namespace detail {
class TweenCore;
}

// How a looping tween starts its next loop.
enum class LoopType {
    Restart = 0,     // jumps back to the start value
    Yoyo = 1,        // runs back to the start, then forward again
    Incremental = 2, // each loop continues from where the last ended
};

// How rotation tweens reach their end.
enum class RotateMode {
    Fast = 0,          // shortest way to the end rotation
    FastBeyond360 = 1, // through the whole angle difference, also beyond 360 degrees
    WorldAxisAdd = 2,  // the angles are added about the world axes to the start rotation
    LocalAxisAdd = 3,  // the angles are added about the object's own axes to the start rotation
};

// Settings, control and state shared by tweens and sequences. Setters return
// the handle for chaining.
template <class Self>
class TweenControls {
public:
    // Settings
    Self& SetEase(Ease ease);
    // loops: 1 plays once, -1 loops without end.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the tween starts; a negative delay starts it that far in.
    Self& SetDelay(float seconds);
    // The end value is taken as an offset from the start value.
    Self& SetRelative(bool relative = true);
    // Plays the other way: the target jumps to the given end value (or, relative, by it) at once and
    // tweens back to where it was. Value tweens only (moves, scales, colours, numbers).
    Self& From(bool relative = false);
    // Runs on unscaled time (keeps going while the time scale is 0).
    Self& SetIgnoreTimeScale(bool ignore = true);
    // This tween's own speed factor (1 = normal); may itself be tweened.
    Self& SetTimeScale(float scale);
    // Kill when complete (default true); keep it to play it again or backwards.
    Self& SetAutoKill(bool autoKill);
    Self& SetId(std::string id);
    // The object the tween belongs to: killed with it, found by Tweens::Kill(target).
    Self& SetTarget(Object* target);

    // Callbacks
    // Once, when the tween starts for the first time (after its delay).
    Self& OnStart(std::function<void()> fn);
    // Every time the tween moves.
    Self& OnUpdate(std::function<void()> fn);
    // At the end of every loop.
    Self& OnStepComplete(std::function<void()> fn);
    // When the tween reaches its end (each time, if it is kept and played again).
    Self& OnComplete(std::function<void()> fn);
    // When the tween goes away: killed, or completed with auto-kill.
    Self& OnKill(std::function<void()> fn);
    // When a backwards play reaches the start.
    Self& OnRewind(std::function<void()> fn);

    // Control (ignored on tweens inside a sequence: the sequence drives them)
    // Stops the tween; with complete, it first jumps to its end and completes.
    void Kill(bool complete = false);
    // Jumps to the end and completes (no effect on endless loops).
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start and playing; the delay is waited again when includeDelay.
    void Restart(bool includeDelay = true);
    void PlayForward();
    void PlayBackwards();
    // Back to the start, paused.
    void Rewind();
    // Jumps to a time (seconds, loops included) and plays or pauses.
    void Goto(float seconds, bool andPlay = false);

    // State
    // False once killed (or never created).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    // Seconds played (loops included unless told otherwise), delay excluded.
    float Elapsed(bool includeLoops = true) const;
    // Length in seconds (all loops unless told otherwise); -1 for endless loops.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    float GetTimeScale() const;
    Object* GetTarget() const;
    std::string GetId() const;

    friend bool operator==(const TweenControls& a, const TweenControls& b) { return a.Core() == b.Core(); }

    // The tween's record (engine internals and extensions).
    std::shared_ptr<detail::TweenCore> Core() const { return _core.lock(); }

protected:
    TweenControls() = default;
    explicit TweenControls(const std::shared_ptr<detail::TweenCore>& core)
        : _core(core) {}
    Self& self() { return static_cast<Self&>(*this); }
    std::weak_ptr<detail::TweenCore> _core;
};

// A tween of one value (or a virtual tween / delayed call).
class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<detail::TweenCore>& core)
        : TweenControls(core) {}
    Tween(const Sequence& sequence);
};

// Tweens and callbacks placed on one timeline. Tweens added to a sequence are
// driven by it (their own delay shifts them along the timeline; endless loops
// count as one). Add everything before the sequence first runs.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<detail::TweenCore>& core)
        : TweenControls(core) {}

    // A new, empty sequence (linear ease by default), playing from the next tween phase.
    static Sequence Create();

    // Building
    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the last appended, joined or inserted tween.
    Sequence& Join(const Tween& tween);
    // At a time (seconds) on the timeline.
    Sequence& Insert(float atSeconds, const Tween& tween);
    // At the start; everything else moves back by its length.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
};

} // namespace eng
