/*
 * Builds tweens and runs bulk commands on them. Creation fills a tween record, either a ValueTween
 * through MakeValueTween or one of the local kinds, and hands it to Register. That call comes last
 * because a zero-length tween is completed there and needs its functions in place. Commands pair a
 * predicate with an action and pass both to Apply, which walks the current world's TweenManager
 * and returns the number of matches.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tween_internal.h"

namespace eng::Tweens {

using detail::MakeValueTween;
using detail::TweenCore;

namespace {

// Shortest-way rotation with relative ends composed onto the start.
class QuaternionTween : public detail::TweenCore {
public:
    std::function<Quaternion()> getter;
    std::function<void(Quaternion)> setter;
    Quaternion endValue = Quat::identity;

protected:
    bool Startup() override {
        _start = getter();
        ComputeEnd();
        return true;
    }
    // Reads _start, so Startup has to set that first.
    void ComputeEnd() override { _end = relative ? _start * endValue : endValue; }
    // Incremental loops add the loop index to the progress, which is why the slerp must be
    // unclamped: eased progress 0.5 in loop index 2 gives 2.5, two and a half times the turn from
    // start to end. A clamped slerp would stop at _end.
    void Render(int loopIndex, float t) override {
        setter(Quat::SlerpUnclamped(_start, _end, Eased(loopIndex, t) + float(IncrementOf(loopIndex))));
    }

private:
    Quaternion _start = Quat::identity;
    Quaternion _end = Quat::identity;
};

// There is no start value to read, so the base Startup is enough. The loop index is not added to
// the progress, so Incremental loops run through the same colours again.
class GradientTween : public detail::TweenCore {
public:
    std::function<void(Color)> setter;
    Gradient gradient;

protected:
    void Render(int loopIndex, float t) override { setter(gradient.Evaluate(Eased(loopIndex, t))); }
};

// A callback that does nothing but mark time.
class CallbackTween : public detail::TweenCore {
protected:
    void Render(int, float) override {}
};

// Getter and setter share one heap value, which lives on after this call because both closures own
// it. It begins as from, so that is what Startup reads, and the setter stores v before fn sees it.
// Going from 2 to 5, the change is 3 and fn gets 3.5 at eased progress 0.5.
template <class T>
Tween Virtual(T from, T to, float duration, std::function<void(T)> onValue) {
    auto value = std::make_shared<T>(from);
    return MakeValueTween<T>([value] { return *value; },
                             [value, fn = std::move(onValue)](T v) {
                                 *value = v;
                                 if (fn) fn(v);
                             },
                             to, duration);
}

using Pred = std::function<bool(const TweenCore&)>;

// A null target matches nothing, so a command given null returns 0 instead of reaching the tweens
// that have no target.
Pred ByTarget(const Object* target) {
    return [target](const TweenCore& t) { return target && t.hasTarget && t.target.Get() == target; };
}
// Copies the id, so the predicate does not depend on the lifetime of the caller's text.
Pred ById(std::string_view id) {
    return [id = std::string(id)](const TweenCore& t) { return t.id == id; };
}
// Killed and nested tweens still stay out, because ForEach skips them before it asks the
// predicate.
Pred Any() {
    return [](const TweenCore&) { return true; };
}

// Needs a current world, since Current dereferences it. The result counts matches, including
// tweens that the action leaves as they were.
int Apply(const Pred& pred, const std::function<void(TweenCore&)>& fn) {
    return TweenManager::Current().ForEach(pred, fn);
}

// Leaves the direction alone, so a tween paused on its way back resumes backwards; DoForward and
// DoBackwards set it.
void DoPlay(TweenCore& t) { t.playing = true; }
void DoPause(TweenCore& t) { t.playing = false; }
void DoForward(TweenCore& t) {
    t.backwards = false;
    t.playing = true;
}
void DoBackwards(TweenCore& t) {
    t.backwards = true;
    t.playing = true;
}

} // namespace

// When the tween is relative, end is added to the value the getter returns at startup: a start of
// 2 and an end of 3 run from 2 to 5.
Tween To(std::function<float()> g, std::function<void(float)> s, float end, float d, Object* target) {
    return MakeValueTween<float>(std::move(g), std::move(s), end, d, target);
}
// The scaled change is rounded before it is added, so the setter gets whole steps: from 0 to 10,
// eased progress 0.26 gives 3.
Tween To(std::function<int()> g, std::function<void(int)> s, int end, float d, Object* target) {
    return MakeValueTween<int>(std::move(g), std::move(s), end, d, target);
}
Tween To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d, Object* target) {
    return MakeValueTween<Vector2>(std::move(g), std::move(s), end, d, target);
}
Tween To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d, Object* target) {
    return MakeValueTween<Vector3>(std::move(g), std::move(s), end, d, target);
}
Tween To(std::function<Vector4()> g, std::function<void(Vector4)> s, Vector4 end, float d, Object* target) {
    return MakeValueTween<Vector4>(std::move(g), std::move(s), end, d, target);
}
// Channels, alpha included, are interpolated one by one without clamping, so an ease that
// overshoots can hand the setter values outside 0 to 1.
Tween To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d, Object* target) {
    return MakeValueTween<Color>(std::move(g), std::move(s), end, d, target);
}

// Repeats the steps of MakeValueTween by hand, because that template creates a ValueTween, whose
// add and subtract arithmetic does not suit rotations.
Tween To(std::function<Quaternion()> g, std::function<void(Quaternion)> s, Quaternion end, float d,
         Object* target) {
    auto t = std::make_shared<QuaternionTween>();
    t->getter = std::move(g);
    t->setter = std::move(s);
    t->endValue = end;
    t->duration = d;
    if (target) {
        t->target = Ref<Object>(target);
        t->hasTarget = true;
    }
    return Tween(detail::Register(std::move(t)));
}

Tween ToGradient(std::function<void(Color)> setter, const Gradient& gradient, float d, Object* target) {
    auto t = std::make_shared<GradientTween>();
    t->setter = std::move(setter);
    t->gradient = gradient;
    t->duration = d;
    if (target) {
        t->target = Ref<Object>(target);
        t->hasTarget = true;
    }
    return Tween(detail::Register(std::move(t)));
}

Tween Float(float from, float to, float d, std::function<void(float)> onValue) {
    return Virtual<float>(from, to, d, std::move(onValue));
}

Tween Int(int from, int to, float d, std::function<void(int)> onValue) {
    return Virtual<int>(from, to, d, std::move(onValue));
}

// The duration stays 0, so the tween consists of its delay alone and fn runs as its completion
// callback.
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    auto t = std::make_shared<CallbackTween>();
    t->delay = delay;
    t->ignoreTimeScale = ignoreTimeScale;
    t->onComplete = std::move(fn);
    // A call with no delay runs at once, like any zero-length tween.
    return Tween(detail::Register(std::move(t)));
}

// Holds the other tween weakly, so this one does not keep it alive. Once it is gone, the getter
// falls back to 1 and the setter does nothing.
Tween TimeScale(const Tween& tween, float end, float d) {
    std::weak_ptr<TweenCore> w = tween.Core();
    return MakeValueTween<float>(
        [w] {
            auto c = w.lock();
            return c ? c->timeScale : 1.0f;
        },
        [w](float v) {
            // The tween phase multiplies the frame time by this scale, so the floor of 0 keeps an
            // overshooting ease from producing a negative step.
            if (auto c = w.lock()) c->timeScale = std::max(0.0f, v);
        },
        end, d);
}

int Kill(const Object* target, bool complete) {
    return Apply(ByTarget(target), [complete](TweenCore& t) { t.Kill(complete); });
}
int Kill(std::string_view id, bool complete) {
    return Apply(ById(id), [complete](TweenCore& t) { t.Kill(complete); });
}
int KillAll(bool complete) {
    return Apply(Any(), [complete](TweenCore& t) { t.Kill(complete); });
}
// The bool from the tween's own Complete is ignored, so the count is of tweens matched, whatever
// that call returned.
int Complete(const Object* target) {
    return Apply(ByTarget(target), [](TweenCore& t) { t.Complete(); });
}
int Complete(std::string_view id) {
    return Apply(ById(id), [](TweenCore& t) { t.Complete(); });
}
int CompleteAll() {
    return Apply(Any(), [](TweenCore& t) { t.Complete(); });
}
int Pause(const Object* target) { return Apply(ByTarget(target), DoPause); }
int Pause(std::string_view id) { return Apply(ById(id), DoPause); }
int PauseAll() { return Apply(Any(), DoPause); }
int Play(const Object* target) { return Apply(ByTarget(target), DoPlay); }
int Play(std::string_view id) { return Apply(ById(id), DoPlay); }
int PlayAll() { return Apply(Any(), DoPlay); }
int Restart(const Object* target, bool includeDelay) {
    return Apply(ByTarget(target), [includeDelay](TweenCore& t) { t.Restart(includeDelay); });
}
int Restart(std::string_view id, bool includeDelay) {
    return Apply(ById(id), [includeDelay](TweenCore& t) { t.Restart(includeDelay); });
}
int RestartAll(bool includeDelay) {
    return Apply(Any(), [includeDelay](TweenCore& t) { t.Restart(includeDelay); });
}
int PlayForward(const Object* target) { return Apply(ByTarget(target), DoForward); }
int PlayForward(std::string_view id) { return Apply(ById(id), DoForward); }
int PlayBackwards(const Object* target) { return Apply(ByTarget(target), DoBackwards); }
int PlayBackwards(std::string_view id) { return Apply(ById(id), DoBackwards); }

// ForEach cannot stop early, so found accumulates over the matches. With alsoPaused one live match
// is enough; otherwise it must be playing and not complete.
bool IsTweening(const Object* target, bool alsoPaused) {
    bool found = false;
    Apply(ByTarget(target), [&](TweenCore& t) { found = found || alsoPaused || (t.playing && !t.complete); });
    return found;
}

// ForEach passes plain references; shared_from_this gets back the shared pointer a handle is built
// from.
std::vector<Tween> TweensOf(const Object* target) {
    std::vector<Tween> out;
    Apply(ByTarget(target), [&](TweenCore& t) { out.emplace_back(t.shared_from_this()); });
    return out;
}

int ActiveCount() { return TweenManager::Current().ActiveCount(); }
int PlayingCount() { return TweenManager::Current().PlayingCount(); }

} // namespace eng::Tweens
