/*
 * Keeps a list of weakly held animators and, in the tween phase, advances those that are active
 * and enabled with the current world's scaled and unscaled frame times.
 */
#include "engine/anim/AnimationModule.h"

#include <exception>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

AnimationModule& AnimationModule::Of(World& world) {
    if (auto* m = world.GetModule<AnimationModule>()) return *m;
    return *world.AddModule<AnimationModule>();
}

void AnimationModule::Register(Animator* animator) { _animators.emplace_back(animator); }

void AnimationModule::OnTweens() {
    const Clock& clock = World::Current()->GetClock();
    std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
    // The count is fixed and access is by index, because an animator registered during the loop
    // may reallocate the vector; it first advances next frame.
    const size_t count = _animators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = _animators[i].Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        // One animator's exception is logged and the others still advance.
        try {
            a->Advance(clock.deltaTime, clock.unscaledDeltaTime);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

} // namespace eng
