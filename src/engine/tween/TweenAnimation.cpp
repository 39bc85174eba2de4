/*
 * Builds one tween per descriptor when they are first needed and passes play commands on to them.
 * Start or the first play command reaches EnsureBuilt, which runs Build for every index, so
 * _tweens and animations share their indices and events are looked up that way. Transform kinds go
 * through a switch, the others through builders held in one map for the whole program. Edits to a
 * descriptor's values reach its tween only through Rebuild.
 */
#include "engine/tween/TweenAnimation.h"

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween_internal.h"

namespace eng {

ENG_REFLECT(TweenDescriptor, eng::Record) {
    ENG_FIELD(kind);
    ENG_FIELD(target);
    ENG_FIELD(endValue);
    ENG_FIELD(endColor);
    ENG_FIELD(endFloat);
    ENG_FIELD(duration);
    ENG_FIELD(ease);
    ENG_FIELD(loops);
    ENG_FIELD(loopType);
    ENG_FIELD(delay);
    ENG_FIELD(relative);
    ENG_FIELD(ignoreTimeScale);
    ENG_FIELD(id);
    ENG_FIELD(rotateMode);
    ENG_FIELD(vibrato);
    ENG_FIELD(elasticity);
    ENG_FIELD(randomness);
    ENG_FIELD(fadeOut);
    ENG_FIELD(onStart);
    ENG_FIELD(onComplete);
}

ENG_REFLECT(TweenAnimation, eng::Component) {
    ENG_FIELD(animations);
    ENG_FIELD(autoPlay);
    ENG_FIELD(autoKill);
    ENG_METHOD(Play);
    ENG_METHOD(PlayBackwards);
    ENG_METHOD(PlayForward);
    ENG_METHOD(Pause);
    ENG_METHOD(Restart);
    ENG_METHOD(Complete);
    ENG_METHOD(Kill);
    ENG_METHOD(Rebuild);
    ENG_METHOD(PlayById);
    ENG_METHOD(PlayBackwardsById);
    ENG_METHOD(PlayForwardById);
    ENG_METHOD(RestartById);
    ENG_METHOD(PauseById);
}

namespace {

struct KindBuilder {
    int id;
    TweenAnimation::Builder build;
};

// A local static is created on the first call, so a builder can be registered from another file's
// static initialiser, whatever order those run in.
std::map<TweenKind, std::vector<KindBuilder>>& Builders() {
    static std::map<TweenKind, std::vector<KindBuilder>> builders;
    return builders;
}

const char* KindName(TweenKind kind) {
    switch (kind) {
    case TweenKind::Color:
        return "Color";
    case TweenKind::Fade:
        return "Fade";
    case TweenKind::Float:
        return "Float";
    case TweenKind::AnchorPosition:
        return "AnchorPosition";
    default:
        return "transform";
    }
}

// The shake calls take the duration before the strength, unlike the punch calls above them.
Tween BuildTransformKind(Transform* t, const TweenDescriptor& d) {
    switch (d.kind) {
    case TweenKind::Move:
        return Tweens::Move(t, d.endValue, d.duration);
    case TweenKind::LocalMove:
        return Tweens::LocalMove(t, d.endValue, d.duration);
    case TweenKind::Rotate:
        return Tweens::Rotate(t, d.endValue, d.duration, d.rotateMode);
    case TweenKind::LocalRotate:
        return Tweens::LocalRotate(t, d.endValue, d.duration, d.rotateMode);
    case TweenKind::Scale:
        return Tweens::Scale(t, d.endValue, d.duration);
    case TweenKind::PunchPosition:
        return Tweens::PunchPosition(t, d.endValue, d.duration, d.vibrato, d.elasticity);
    case TweenKind::PunchRotation:
        return Tweens::PunchRotation(t, d.endValue, d.duration, d.vibrato, d.elasticity);
    case TweenKind::PunchScale:
        return Tweens::PunchScale(t, d.endValue, d.duration, d.vibrato, d.elasticity);
    case TweenKind::ShakePosition:
        return Tweens::ShakePosition(t, d.duration, d.endValue, d.vibrato, d.randomness, d.fadeOut);
    case TweenKind::ShakeRotation:
        return Tweens::ShakeRotation(t, d.duration, d.endValue, d.vibrato, d.randomness, d.fadeOut);
    case TweenKind::ShakeScale:
        return Tweens::ShakeScale(t, d.duration, d.endValue, d.vibrato, d.randomness, d.fadeOut);
    default:
        return {};
    }
}

} // namespace

// One counter serves every kind, so an id alone identifies a builder and RemoveBuilder needs no
// kind. The first id is 1.
int TweenAnimation::AddBuilder(TweenKind kind, Builder builder) {
    static int nextId = 0;
    Builders()[kind].push_back({++nextId, std::move(builder)});
    return nextId;
}

void TweenAnimation::RemoveBuilder(int id) {
    for (auto& [kind, list] : Builders())
        std::erase_if(list, [&](const KindBuilder& b) { return b.id == id; });
}

void TweenAnimation::Start() { EnsureBuilt(); }

void TweenAnimation::OnDestroy() { Kill(); }

// _built is set before the loop, so an event raised while building that calls Play or another
// command comes back here and returns instead of building a second time.
void TweenAnimation::EnsureBuilt() {
    if (_built) return;
    _built = true;
    _tweens.clear();
    for (size_t i = 0; i < animations.size(); ++i)
        _tweens.push_back(Build(i));
}

Tween TweenAnimation::Build(size_t index) {
    const TweenDescriptor& d = animations[index];
    GameObject* target = d.target ? d.target.Get() : GetGameObject();
    Tween tween;
    // Relies on the enum's numbers: kinds 0 to 10 are transform kinds, 11 and up need a registered
    // builder.
    if (int(d.kind) < int(TweenKind::Color)) {
        tween = BuildTransformKind(target->GetTransform(), d);
    } else {
        // The first active tween wins, so registration order is the priority. A kind with no
        // builders gets an empty list from operator[] and ends in the error below.
        for (const KindBuilder& b : Builders()[d.kind]) {
            tween = b.build(target, d);
            if (tween.IsActive()) break;
        }
        if (!tween.IsActive()) {
            Log::Error("TweenAnimation on '" + GetGameObject()->GetName() + "': animation " +
                       std::to_string(index) + " (" + KindName(d.kind) + ") has nothing to animate on '" +
                       target->GetName() + "'; give it a component with that value or change the kind");
            // EnsureBuilt still stores this empty handle, which keeps later entries at their own
            // index.
            return {};
        }
    }
    // A zero-length tween finishes when made; one waiting to be played must not jump or raise events yet.
    if (!autoPlay)
        if (auto core = tween.Core()) core->RevertCreationComplete();
    tween.SetEase(d.ease)
        .SetLoops(d.loops, d.loopType)
        .SetDelay(d.delay)
        .SetRelative(d.relative)
        .SetIgnoreTimeScale(d.ignoreTimeScale)
        .SetAutoKill(autoKill)
        .SetId(d.id)
        .OnStart(WeakCallback(this,
                              [index](TweenAnimation& self) {
                                  // The index is captured, not the descriptor's address, because
                                  // animations may be resized after the build; an index now past
                                  // the end raises nothing.
                                  if (index < self.animations.size()) self.animations[index].onStart.Invoke();
                              }))
        .OnComplete(WeakCallback(this, [index](TweenAnimation& self) {
            if (index < self.animations.size()) self.animations[index].onComplete.Invoke();
        }));
    // Must follow RevertCreationComplete, which sets the tween playing again.
    if (!autoPlay) tween.Pause();
    return tween;
}

// A null id selects every entry. Ids are compared with the descriptors as they are now. Stopping
// at the shorter list covers edits after the build: with 3 tweens built and animations cut to 2,
// only the first 2 get the command.
void TweenAnimation::ForEach(const std::string* id, const std::function<void(Tween&)>& fn) {
    EnsureBuilt();
    for (size_t i = 0; i < _tweens.size() && i < animations.size(); ++i)
        if (!id || animations[i].id == *id) fn(_tweens[i]);
}

void TweenAnimation::Play() {
    ForEach(nullptr, [](Tween& t) { t.Play(); });
}
void TweenAnimation::PlayBackwards() {
    ForEach(nullptr, [](Tween& t) { t.PlayBackwards(); });
}
void TweenAnimation::PlayForward() {
    ForEach(nullptr, [](Tween& t) { t.PlayForward(); });
}
void TweenAnimation::Pause() {
    ForEach(nullptr, [](Tween& t) { t.Pause(); });
}
void TweenAnimation::Restart() {
    ForEach(nullptr, [](Tween& t) { t.Restart(); });
}
void TweenAnimation::Complete() {
    ForEach(nullptr, [](Tween& t) { t.Complete(); });
}

// Does not go through ForEach, which would build tweens just to kill them. _built stays true, so
// later play commands meet dead handles until Rebuild.
void TweenAnimation::Kill() {
    for (Tween& t : _tweens)
        t.Kill();
}

// Kill has to come first: EnsureBuilt clears the handles, and these are weak, so the old tweens
// could otherwise keep running beside the new ones.
void TweenAnimation::Rebuild() {
    Kill();
    _built = false;
    EnsureBuilt();
}

void TweenAnimation::PlayById(const std::string& id) {
    ForEach(&id, [](Tween& t) { t.Play(); });
}
void TweenAnimation::PlayBackwardsById(const std::string& id) {
    ForEach(&id, [](Tween& t) { t.PlayBackwards(); });
}
void TweenAnimation::PlayForwardById(const std::string& id) {
    ForEach(&id, [](Tween& t) { t.PlayForward(); });
}
void TweenAnimation::RestartById(const std::string& id) {
    ForEach(&id, [](Tween& t) { t.Restart(); });
}
void TweenAnimation::PauseById(const std::string& id) {
    ForEach(&id, [](Tween& t) { t.Pause(); });
}

Tween TweenAnimation::GetTween(size_t index) const {
    return index < _tweens.size() ? _tweens[index] : Tween();
}

} // namespace eng
