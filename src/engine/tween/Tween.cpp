/*
 * Implements the Tween and Sequence handles, which refer to a shared TweenCore through a weak
 * pointer and turn into no-ops or default answers once it is gone. Settings and callbacks reach
 * the core through Settable, playback control through Controllable, and sequence building through
 * SequenceOf; each of these decides when a call is ignored. Register hands new cores to the
 * current TweenManager. A tween with neither duration nor delay finishes inside its creation call,
 * so several setters have to undo, repeat or catch up on that completion.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tween_internal.h"

namespace eng {

namespace detail {

std::shared_ptr<TweenCore> Register(std::shared_ptr<TweenCore> tween) {
    TweenManager::Current().Add(tween);
    // A new sequence also has zero duration, but it is merely empty and about to be filled, so it
    // must not complete here.
    if (tween->duration <= 0.0f && tween->delay <= 0.0f && !tween->IsSequence()) tween->CompleteAtCreation();
    return tween;
}

} // namespace detail

namespace {
using detail::TweenCore;

// A record the settings may still change: alive, or finished in its creation call.
std::shared_ptr<TweenCore> Settable(const std::weak_ptr<TweenCore>& w) {
    auto c = w.lock();
    // A tween that finished in its creation call is already killed by the time the chained setters
    // run, so it has to stay reachable for them.
    if (c && c->killed && !c->completedAtCreation) return nullptr;
    return c;
}

// A record that handle-level control applies to: alive and not driven by a sequence.
std::shared_ptr<TweenCore> Controllable(const std::weak_ptr<TweenCore>& w) {
    auto c = w.lock();
    // A tween inside a sequence is driven by its parent, so pausing, killing or jumping it through
    // its own handle does nothing.
    if (!c || c->killed || c->parent) return nullptr;
    return c;
}

// Stores a callback; on a tween that already finished in its creation call, runs it now.
void SetCallback(TweenCore& c, std::function<void()> TweenCore::*slot, std::function<void()> fn,
                 bool ranAlready) {
    // `ranAlready` says whether the event has already taken place for a tween that finished at
    // creation. For other tweens the callback is just stored and fires later.
    c.*slot = std::move(fn);
    if (c.completedAtCreation && ranAlready && c.*slot) {
        // The callback may drop the last other reference to the tween, so this one keeps it alive
        // during the call.
        auto keep = c.shared_from_this();
        // Calls a copy, since the callback may replace the slot it was stored in, which would
        // destroy the function while it runs.
        auto call = c.*slot;
        call();
    }
}
} // namespace

// ---- settings ----------------------------------------------------------------

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease) {
    if (auto c = Settable(_core)) c->ease = ease;
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
    if (auto c = Settable(_core)) {
        // Once the sequence has run, the loop count of a tween in it is frozen.
        if (c->parent && static_cast<detail::SequenceCore*>(c->parent)->HasRun()) return self();
        // Zero loops count as one pass; a negative number means endless.
        c->loops = loops == 0 ? 1 : loops;
        // An endless tween has no finite length to place on a sequence's timeline, so inside one
        // it plays once.
        if (c->parent && c->loops < 0) c->loops = 1;
        c->loopType = type;
        c->RerenderEnd();
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    if (auto c = Settable(_core)) {
        if (c->parent) return self(); // the sequence placed it already
        // A delay means that the tween should not have finished at once, so its instant completion
        // is taken back first.
        if (seconds > 0.0f) c->RevertCreationComplete();
        // After the delay has run out, a new one is ignored.
        if (!c->delayDone || c->completedAtCreation) c->delay = seconds;
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetRelative(bool relative) {
    if (auto c = Settable(_core)) {
        c->relative = relative;
        c->RerenderEnd();
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::From(bool relative) {
    auto c = Settable(_core);
    if (!c) return self();
    // A running tween has already taken its start value, so its ends can no longer be swapped.
    if (c->startupDone && !c->completedAtCreation) {
        Log::Error("Tween: From() must be set before the tween starts");
        return self();
    }
    // Remembered before the revert, so that the tween can be completed again below.
    bool instant = c->completedAtCreation;
    c->RevertCreationComplete(); // back to the value it had, which becomes the end
    if (!c->MakeFrom(relative)) {
        Log::Error("Tween: From() works on value tweens only");
    }
    // Finishes the tween again with the swapped ends. If the value was 2 and a zero-length tween
    // went to 5, the revert restores 2, From makes 5 the start, and the value ends at 2.
    if (instant) c->CompleteAtCreation();
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetIgnoreTimeScale(bool ignore) {
    if (auto c = Settable(_core)) c->ignoreTimeScale = ignore;
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetTimeScale(float scale) {
    // Negative scales become 0, which holds the tween still; PlayBackwards is the way to reverse
    // it.
    if (auto c = Settable(_core)) c->timeScale = scale < 0.0f ? 0.0f : scale;
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetAutoKill(bool autoKill) {
    if (auto c = Settable(_core)) {
        c->autoKill = autoKill;
        // Keep a zero-length tween that was finished (and so killed) in its creation call.
        if (!autoKill && c->completedAtCreation && c->killed) {
            c->killed = false;
            c->playing = true;
        }
    }
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetId(std::string id) {
    if (auto c = Settable(_core)) c->id = std::move(id);
    return self();
}

template <class Self>
Self& TweenControls<Self>::SetTarget(Object* target) {
    if (auto c = Settable(_core)) {
        c->target = Ref<Object>(target);
        // Passing null leaves the tween without a target, as opposed to having one that is gone.
        c->hasTarget = target != nullptr;
    }
    return self();
}

// ---- callbacks ----------------------------------------------------------------

template <class Self>
Self& TweenControls<Self>::OnStart(std::function<void()> fn) {
    if (auto c = Settable(_core)) SetCallback(*c, &TweenCore::onStart, std::move(fn), true);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> fn) {
    if (auto c = Settable(_core)) SetCallback(*c, &TweenCore::onUpdate, std::move(fn), true);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnStepComplete(std::function<void()> fn) {
    if (auto c = Settable(_core)) SetCallback(*c, &TweenCore::onStepComplete, std::move(fn), true);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> fn) {
    if (auto c = Settable(_core)) SetCallback(*c, &TweenCore::onComplete, std::move(fn), true);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnKill(std::function<void()> fn) {
    // Unlike the other events, the kill may not have happened: after SetAutoKill(false) a tween
    // finished at creation is alive again. So the order counts, and OnKill set before that call
    // runs immediately.
    if (auto c = Settable(_core)) SetCallback(*c, &TweenCore::onKill, std::move(fn), c->killed);
    return self();
}

template <class Self>
Self& TweenControls<Self>::OnRewind(std::function<void()> fn) {
    // Stored directly, because finishing in the creation call involves no rewind to catch up on.
    if (auto c = Settable(_core)) c->onRewind = std::move(fn);
    return self();
}

// ---- control ------------------------------------------------------------------

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
    if (auto c = Controllable(_core)) c->Kill(complete);
}

template <class Self>
void TweenControls<Self>::Complete() {
    if (auto c = Controllable(_core)) c->Complete();
}

template <class Self>
void TweenControls<Self>::Pause() {
    if (auto c = Controllable(_core)) c->playing = false;
}

template <class Self>
void TweenControls<Self>::Play() {
    // Resumes in whatever direction was set last; PlayForward and PlayBackwards set the direction
    // as well.
    if (auto c = Controllable(_core)) c->playing = true;
}

template <class Self>
void TweenControls<Self>::TogglePause() {
    if (auto c = Controllable(_core)) c->playing = !c->playing;
}

template <class Self>
void TweenControls<Self>::Restart(bool includeDelay) {
    if (auto c = Controllable(_core)) c->Restart(includeDelay);
}

template <class Self>
void TweenControls<Self>::PlayForward() {
    if (auto c = Controllable(_core)) {
        c->backwards = false;
        c->playing = true;
    }
}

template <class Self>
void TweenControls<Self>::PlayBackwards() {
    if (auto c = Controllable(_core)) {
        c->backwards = true;
        c->playing = true;
    }
}

template <class Self>
void TweenControls<Self>::Rewind() {
    if (auto c = Controllable(_core)) c->Rewind();
}

template <class Self>
void TweenControls<Self>::Goto(float seconds, bool andPlay) {
    auto c = Controllable(_core);
    if (!c) return;
    // Jumping skips any delay still pending.
    c->delayDone = true;
    if (!c->startupDone) {
        c->startupDone = true;
        c->startFired = true; // jumping is not starting: no OnStart
    }
    c->GotoPosition(seconds, false);
    // Without andPlay the tween is left paused, even if it was playing before.
    c->playing = andPlay;
}

// ---- state --------------------------------------------------------------------

template <class Self>
bool TweenControls<Self>::IsActive() const {
    auto c = _core.lock();
    return c && !c->killed;
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    auto c = _core.lock();
    // A completed tween still counts as playing while it runs backwards, since it has somewhere to
    // go.
    return c && !c->killed && c->playing && !(c->complete && !c->backwards);
}

template <class Self>
bool TweenControls<Self>::IsComplete() const {
    auto c = _core.lock();
    return c && c->complete;
}

template <class Self>
bool TweenControls<Self>::IsBackwards() const {
    auto c = _core.lock();
    return c && c->backwards;
}

template <class Self>
float TweenControls<Self>::Elapsed(bool includeLoops) const {
    auto c = _core.lock();
    if (!c) return 0.0f;
    if (includeLoops || c->duration <= 0.0f) return float(c->position);
    double inLoop =
        c->position - double(c->duration) * std::min(c->completedLoops, std::max(c->loops, 1) - 1);
    return float(inLoop);
}

template <class Self>
float TweenControls<Self>::Duration(bool includeLoops) const {
    auto c = _core.lock();
    if (!c) return 0.0f;
    if (!includeLoops) return c->duration;
    double full = c->FullDuration();
    // An endless tween reports -1 instead of infinity.
    return std::isinf(full) ? -1.0f : float(full);
}

template <class Self>
int TweenControls<Self>::CompletedLoops() const {
    auto c = _core.lock();
    return c ? c->completedLoops : 0;
}

template <class Self>
float TweenControls<Self>::GetTimeScale() const {
    auto c = _core.lock();
    // A handle whose tween is gone reports the neutral scale 1.
    return c ? c->timeScale : 1.0f;
}

template <class Self>
Object* TweenControls<Self>::GetTarget() const {
    auto c = _core.lock();
    return c ? c->target.Get() : nullptr;
}

template <class Self>
std::string TweenControls<Self>::GetId() const {
    auto c = _core.lock();
    return c ? c->id : std::string();
}

// The member templates are defined in this source file, so both handle types are instantiated here
// for other files to link against.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

// ---- tween and sequence handles ------------------------------------------------

Tween::Tween(const Sequence& sequence)
    : TweenControls(sequence.Core()) {}

Sequence Sequence::Create() { return Sequence(detail::Register(std::make_shared<detail::SequenceCore>())); }

namespace {
detail::SequenceCore* SequenceOf(const std::weak_ptr<TweenCore>& w) {
    auto c = w.lock();
    // A killed core or one that is not a sequence gives null, which turns the building calls below
    // into no-ops. The check also makes the downcast valid.
    if (!c || c->killed || !c->IsSequence()) return nullptr;
    return static_cast<detail::SequenceCore*>(c.get());
}
} // namespace

Sequence& Sequence::Append(const Tween& tween) {
    // The sequence's current duration is its end, so the tween starts after everything placed so
    // far, including intervals.
    if (auto* s = SequenceOf(_core)) s->Insert(s->duration, tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // Uses the last insert time and not the end, so the tween runs alongside the one before it.
    if (auto* s = SequenceOf(_core)) s->Insert(s->lastInsertTime, tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (auto* s = SequenceOf(_core)) s->Insert(atSeconds, tween.Core());
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    auto* s = SequenceOf(_core);
    auto t = tween.Core();
    if (!s || !t || s->HasRun()) return Append(tween); // Append reports the refusal
    // The room needed in front: the delay plus all loops, or a single pass for an endless tween. A
    // delay of 0.5 with 3 loops of 2 seconds takes 6.5; endless, it takes 2.5.
    double length = std::max(0.0f, t->delay) + (t->loops < 0 ? t->duration : t->FullDuration());
    // The shift has to come before the insert, or the new tween would be moved along with the
    // others.
    s->Shift(length);
    s->Insert(0.0, t);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = SequenceOf(_core)) s->InsertCallback(s->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (auto* s = SequenceOf(_core)) s->InsertCallback(atSeconds, std::move(fn));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Just moves the end, so a later Append waits while a Join still uses the last insert time.
    // Negative intervals count as 0, and a sequence that has run is left alone.
    if (auto* s = SequenceOf(_core); s && !s->HasRun()) s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    // Moves what is already placed later, leaving a pause at the front.
    if (auto* s = SequenceOf(_core); s && !s->HasRun()) s->Shift(std::max(0.0f, seconds));
    return *this;
}

} // namespace eng
