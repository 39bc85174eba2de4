/*
 * Keeps the list of a world's tweens and advances it once per frame. Add appends to the list;
 * OnTweens steps the entries and packs the survivors to the front, dropping killed tweens and
 * those that belong to a sequence. A killed tween stays listed until that pass, so ForEach and the
 * counts filter such entries out themselves.
 */
#include "engine/tween/TweenManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween_internal.h"

namespace eng {

TweenManager::~TweenManager() {
    for (auto& t : _tweens)
        if (t) t->KillSilently();
}

TweenManager& TweenManager::Of(World& world) {
    if (auto* m = world.GetModule<TweenManager>()) return *m;
    return *world.AddModule<TweenManager>();
}

TweenManager& TweenManager::Current() { return Of(*World::Current()); }

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) { _tweens.push_back(std::move(tween)); }

void TweenManager::OnTweens() {
    const Clock& clock = World::Current()->GetClock();
    const float scaled = clock.deltaTime;
    const float unscaled = clock.unscaledDeltaTime;
    const size_t count = _tweens.size(); // tweens created during the pass wait for the next frame
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        // Points at the tween, not at its list slot, so it stays valid when a callback adds a
        // tween and the vector reallocates.
        detail::TweenCore* t = _tweens[i].get();
        t->completedAtCreation = false;
        if (!t->killed && !t->parent && t->playing) {
            try {
                t->Update((t->ignoreTimeScale ? unscaled : scaled) * t->timeScale);
            } catch (...) {
                // A throwing getter or setter ends its own tween, not the frame.
                Log::Exception(std::current_exception());
                t->KillSilently();
            }
        }
        if (t->killed || t->parent) continue;
        // With A, B, C listed, B killed and D added during the pass, A and C end in slots 0 and 1,
        // D moves to slot 2, and the list shrinks to 3.
        if (kept != i) _tweens[kept] = std::move(_tweens[i]);
        ++kept;
    }
    // Keep the tweens created during the pass, after the survivors.
    for (size_t i = count; i < _tweens.size(); ++i)
        _tweens[kept++] = std::move(_tweens[i]);
    _tweens.resize(kept);
}

void TweenManager::OnShutdown() {
    std::vector<std::shared_ptr<detail::TweenCore>> all = std::move(_tweens);
    _tweens.clear();
    for (auto& t : all)
        if (t) t->KillSilently();
}

int TweenManager::ForEach(const std::function<bool(const detail::TweenCore&)>& pred,
                          const std::function<void(detail::TweenCore&)>& fn) {
    int matched = 0;
    const size_t count = _tweens.size();
    // The second bound covers an fn that shortens the list, as OnShutdown does.
    for (size_t i = 0; i < count && i < _tweens.size(); ++i) {
        std::shared_ptr<detail::TweenCore> t = _tweens[i]; // fn may drop the last other owner
        if (!t || t->killed || t->parent || !pred(*t)) continue;
        ++matched;
        fn(*t);
    }
    return matched;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto& t : _tweens)
        if (t && !t->killed && !t->parent) ++n;
    return n;
}

// A completed tween counts only when it is set to run backwards.
int TweenManager::PlayingCount() const {
    int n = 0;
    for (const auto& t : _tweens)
        if (t && !t->killed && !t->parent && t->playing && !(t->complete && !t->backwards)) ++n;
    return n;
}

} // namespace eng
