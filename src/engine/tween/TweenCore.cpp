/*
 * Moves a tween along its timeline and, for a sequence, hands the time on to the tweens inside.
 * Update uses up the delay and turns dt into a position counted over all loops; GotoPosition
 * derives loop and fraction from it, renders, then raises callbacks. A sequence renders by calling
 * GotoFromParent on its children, which leads back into GotoPosition. A callback may kill the
 * tween, so killed is tested again before work goes on.
 */
#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/tween/Tween_internal.h"

namespace eng::detail {

// The zero-length test comes first, so endless loops of no length give 0, not infinity. Loops of 0
// count as 1.
double TweenCore::FullDuration() const {
    if (duration <= 0.0f) return 0.0;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return double(duration) * std::max(loops, 1);
}

void TweenCore::Fire(const std::function<void()>& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

// Yoyo mirrors t before easing, so odd loops retrace the same curve: t 0.25 in loop 1 is eased as
// 0.75.
float TweenCore::Eased(int loopIndex, float t) const {
    bool mirrored = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
    return EaseValue(ease, mirrored ? 1.0f - t : t);
}

void TweenCore::LoopAt(double pos, int& loopIndex, int& done, float& t) const {
    int total = loops < 0 ? 1 : std::max(loops, 1);
    if (duration <= 0.0f || pos >= FullDuration()) {
        // A zero-length tween is always at its end.
        loopIndex = total - 1;
        done = total;
        t = 1.0f;
        return;
    }
    // A boundary belongs to the loop that follows. With duration 2 and 3 loops, 4 gives loop 2 at
    // t 0 and 5 gives t 0.5, while 6 was caught above as loop 2 at t 1.
    double loopsDone = std::floor(pos / duration);
    done = int(loopsDone);
    loopIndex = done;
    t = float((pos - loopsDone * duration) / duration);
}

// Startup and onStart have separate flags because a sequence can start a child up without
// callbacks and raise its onStart later.
bool TweenCore::EnsureStarted() {
    if (!startupDone) {
        startupDone = true;
        if (!Startup()) {
            KillSilently();
            return false;
        }
    }
    if (!startFired) {
        startFired = true;
        Fire(onStart);
        if (killed) return false;
    }
    return true;
}

void TweenCore::Update(float dt) {
    if (killed || !playing || parent) return;
    if (TargetGone()) {
        KillSilently();
        return;
    }
    if (!delayDone) {
        if (delay > 0.0f) {
            elapsedDelay += dt;
            if (elapsedDelay < delay) return;
            // Passes on the time beyond the delay: a delay of 1 reached at 1.2 plays 0.2 now.
            dt = elapsedDelay - delay;
        } else {
            dt += -delay; // a negative delay starts the tween part-way
        }
        delayDone = true;
    }
    // Read before EnsureStarted sets the flag, so that a first update with dt 0 still renders.
    bool justStarted = !startupDone;
    if (!EnsureStarted()) return;
    if (dt == 0.0f && !justStarted) return; // nothing moves (time scale 0): no update callbacks
    if (complete && !backwards) return;
    if (backwards && position <= 0.0) {
        playing = false;
        return;
    }
    GotoPosition(backwards ? position - dt : position + dt, true);
}

void TweenCore::GotoPosition(double pos, bool callbacks) {
    double full = FullDuration();
    pos = std::clamp(pos, 0.0, full);
    int oldLoop, oldDone, loop, done;
    float oldT, t;
    LoopAt(position, oldLoop, oldDone, oldT);
    // completedLoops replaces the computed count because LoopAt reports a zero-length tween as
    // finished at any position, which would hide its onStepComplete.
    oldDone = completedLoops;
    LoopAt(pos, loop, done, t);
    bool wasComplete = complete;
    position = pos;
    completedLoops = done;
    complete = pos >= full;
    if (TargetGone()) {
        if (parent)
            dead = true;
        else
            KillSilently();
        return;
    }
    renderCallbacks = callbacks;
    if (loop != oldLoop) OnLoopChange(oldLoop, loop);
    if (killed) return;
    Render(loop, t);
    if (killed || !callbacks) return;
    Fire(onUpdate);
    if (killed) return;
    // One long step can cross several loops: with duration 0.5, going from 0.4 to 1.6 raises this
    // 3 times.
    for (int i = std::abs(done - oldDone); i > 0; --i) {
        Fire(onStepComplete);
        if (killed) return;
    }
    if (complete && !wasComplete) {
        Fire(onComplete);
        if (killed) return;
        // onComplete may have restarted the tween, so complete is read again. Children are kept
        // because their sequence may play them again.
        if (complete && autoKill && !parent) Kill(false);
        return;
    }
    if (backwards && pos <= 0.0 && !parent && playing) {
        playing = false;
        Fire(onRewind);
    }
}

// A child that cannot run is marked dead, not killed: the sequence goes on without it, and
// KillAsChild later leaves out its onKill.
void TweenCore::GotoFromParent(double pos, bool forward, bool callbacks) {
    if (killed || dead) return;
    if (TargetGone()) {
        dead = true;
        return;
    }
    backwards = !forward;
    if (!startupDone) {
        startupDone = true;
        if (!Startup()) {
            dead = true;
            return;
        }
    }
    if (callbacks && forward && !startFired) {
        startFired = true;
        Fire(onStart);
        if (killed) return;
    }
    GotoPosition(pos, callbacks);
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst) {
        Complete();
        if (killed) return;
    }
    killed = true;
    playing = false;
    OnKilled();
    Fire(onKill);
}

void TweenCore::KillSilently() {
    if (killed) return;
    killed = true;
    playing = false;
    onKill = nullptr;
    OnKilled();
}

void TweenCore::KillAsChild() {
    if (killed) return;
    killed = true;
    playing = false;
    OnKilled();
    if (!dead) Fire(onKill);
}

bool TweenCore::Complete() {
    if (killed || std::isinf(FullDuration())) return false;
    delayDone = true;
    if (!EnsureStarted()) return false;
    if (complete) return false;
    backwards = false;
    GotoPosition(FullDuration(), true);
    return true;
}

void TweenCore::Restart(bool includeDelay) {
    if (killed) return;
    backwards = false;
    playing = true;
    if (startupDone) GotoPosition(0.0, false);
    // These resets follow the move because GotoPosition marks a zero-length tween complete even at
    // 0. startFired is kept, so onStart is not raised again.
    position = 0.0;
    completedLoops = 0;
    complete = false;
    OnRestarted();
    delayDone = !includeDelay || delay == 0.0f;
    elapsedDelay = 0.0f;
}

void TweenCore::Rewind() {
    Restart(true);
    playing = false;
}

void TweenCore::CompleteAtCreation() {
    completedAtCreation = true;
    delayDone = true;
    if (!EnsureStarted()) return;
    GotoPosition(FullDuration(), true);
}

// Revives the tween even if auto-kill has already killed it. The start is rendered first, because
// clearing startupDone makes the tween run Startup again when it next starts.
void TweenCore::RevertCreationComplete() {
    if (!completedAtCreation) return;
    completedAtCreation = false;
    if (startupDone && !TargetGone()) {
        renderCallbacks = false;
        Render(0, 0.0f);
    }
    killed = false;
    playing = true;
    complete = false;
    completedLoops = 0;
    position = 0.0;
    startupDone = false;
    startFired = false;
    delayDone = false;
    elapsedDelay = 0.0f;
}

void TweenCore::RerenderEnd() {
    if (!completedAtCreation || !startupDone || TargetGone()) return;
    ComputeEnd();
    int loop, done;
    float t;
    LoopAt(FullDuration(), loop, done, t);
    renderCallbacks = false;
    Render(loop, t);
}

// ---- sequences ----------------------------------------------------------------

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (HasRun()) {
        Log::Error("Sequence: tweens must be added before the sequence first runs");
        return false;
    }
    if (!tween || tween.get() == this || tween->parent || (tween->killed && !tween->completedAtCreation) ||
        (tween->startupDone && !tween->completedAtCreation)) {
        Log::Error("Sequence: only a new tween that is in no other sequence can be added");
        return false;
    }
    tween->RevertCreationComplete();
    tween->parent = this;
    at = std::max(at, 0.0);
    // The child's delay becomes part of its place: inserted at 2 with delay 0.5 and duration 1, it
    // starts at 2.5 and the sequence lasts at least 3.5.
    double start = at + std::max(0.0f, tween->delay);
    tween->delay = 0.0f;
    tween->delayDone = true;
    // An endless child would make the sequence's length infinite.
    if (tween->loops < 0) tween->loops = 1;
    double length = tween->FullDuration();
    items.push_back({tween, {}, start, length, false});
    lastInsertTime = at;
    duration = float(std::max(double(duration), start + length));
    return true;
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn) {
    if (HasRun()) {
        Log::Error("Sequence: callbacks must be added before the sequence first runs");
        return;
    }
    at = std::max(at, 0.0);
    items.push_back({nullptr, std::move(fn), at, 0.0, false});
    duration = float(std::max(double(duration), at));
}

void SequenceCore::Shift(double seconds) {
    for (Item& it : items)
        it.start += seconds;
    duration = float(duration + seconds);
}

double SequenceCore::SequenceTime(int loopIndex, float t) const {
    return double(Eased(loopIndex, t)) * duration;
}

void SequenceCore::Render(int loopIndex, float t) { RenderTime(SequenceTime(loopIndex, t)); }

void SequenceCore::RenderTime(double time) {
    double prev = _lastTime;
    _lastTime = time;
    bool callbacks = renderCallbacks;
    auto keepAlive = shared_from_this(); // callbacks may drop the last handle
    if (time >= prev) {
        for (size_t i = 0; i < items.size(); ++i) {
            Item& it = items[i];
            if (!it.tween) {
                // The range leaves out prev and includes time, so a callback at 1 fires on the
                // step from 0.9 to 1 and not again from 1 to 1.1.
                if (callbacks && prev < it.start && it.start <= time) Fire(it.callback);
            } else if (time >= it.start) {
                double local = std::min(time - it.start, it.length);
                // A finished child is not moved again on each render. touched lets a child through
                // the first time even at position 0, so that it starts.
                if (it.touched && it.tween->position == local) continue;
                it.touched = true;
                it.tween->GotoFromParent(local, true, callbacks);
            }
            if (killed) return;
        }
    } else {
        // Reverse order, so where two children drive the same value the earlier one writes last
        // and its start value remains.
        for (size_t i = items.size(); i-- > 0;) {
            Item& it = items[i];
            if (!it.tween) {
                if (callbacks && time < it.start && it.start <= prev) Fire(it.callback);
            } else if (it.touched) {
                double local = std::clamp(time - it.start, 0.0, it.length);
                if (it.tween->position == local) continue;
                it.tween->GotoFromParent(local, false, callbacks);
            }
            if (killed) return;
        }
    }
}

void SequenceCore::OnLoopChange(int fromLoop, int toLoop) {
    if (toLoop > fromLoop) {
        // Finish the loop being left, then start the next one from its beginning.
        RenderTime(SequenceTime(fromLoop, 1.0f));
        if (killed) return;
        if (loopType != LoopType::Yoyo) RewindChildren();
    } else {
        RenderTime(SequenceTime(fromLoop, 0.0f));
        if (killed) return;
        // The previous loop is entered from its end, so the children must stand there. With yoyo
        // they already do.
        if (loopType != LoopType::Yoyo) FastForwardChildren();
    }
}

void SequenceCore::OnRestarted() {
    RewindChildren();
    _lastTime = -1.0;
}

void SequenceCore::RewindChildren() {
    for (size_t i = items.size(); i-- > 0;) {
        Item& it = items[i];
        if (it.tween && it.touched) it.tween->GotoFromParent(0.0, false, false);
    }
    // Lies before 0, so a callback at time 0 fires on the next forward pass.
    _lastTime = -1.0;
}

void SequenceCore::FastForwardChildren() {
    for (Item& it : items) {
        if (!it.tween) continue;
        // Also marks children not reached so far, or the backward pass would skip them.
        it.touched = true;
        it.tween->GotoFromParent(it.length, true, false);
    }
    _lastTime = duration;
}

// Update skips tweens that have a parent, so nothing would move the children once the sequence is
// gone.
void SequenceCore::OnKilled() {
    for (Item& it : items)
        if (it.tween) it.tween->KillAsChild();
}

} // namespace eng::detail
