#pragma once
// The world's tween phase (phase 7): advances every running tween once per
// frame, in creation order, on scaled or unscaled time. Added to a world on
// first use; reach it through Tweens:: functions.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/WorldModule.h"

namespace eng {

class World;

namespace detail {
class TweenCore;
}

class TweenManager : public WorldModule {
public:
    TweenManager()
        : WorldModule(ModuleRank::Tweens) {}
    ~TweenManager() override;

    // The tween manager of a world, added when missing.
    static TweenManager& Of(World& world);
    // The tween manager of the current world.
    static TweenManager& Current();

    // Frame
    void OnTweens() override;
    void OnShutdown() override;

    // Registering (tween functions do this)
    void Add(std::shared_ptr<detail::TweenCore> tween);

    // Calls fn on every live top-level tween matching pred, in creation order; returns how many matched.
    // Tweens created meanwhile are not visited.
    int ForEach(const std::function<bool(const detail::TweenCore&)>& pred,
                const std::function<void(detail::TweenCore&)>& fn);

    // Counts
    // Live tweens (not killed) outside sequences.
    int ActiveCount() const;
    // Live tweens that are playing (not paused, not kept at their end).
    int PlayingCount() const;

private:
    // Creation order; killed and nested tweens are dropped during the next pass.
    // Entries may be empty while a pass runs.
    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
};

} // namespace eng
