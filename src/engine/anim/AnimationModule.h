#pragma once
// The animation phase: advances every active animator once per frame, in
// the order they awoke, right after the tweens (phase 7). Added on first use.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldModule.h"

namespace eng {

class Animator;
class World;

class AnimationModule : public WorldModule {
public:
    AnimationModule()
        : WorldModule(ModuleRank::Animation) {}
    static AnimationModule& Of(World& world);

    void Register(Animator* animator);
    void OnTweens() override;

private:
    std::vector<Ref<Animator>> _animators;
};

} // namespace eng
