#pragma once
// TweenAnimationHelper: plays the tweens of a designer tween animation that
// carry one id, optionally rebuilding them first so they start from the
// objects' current poses. RecratePlayAnimById does that only once.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/tween/TweenAnimation.h"

namespace game {

class TweenAnimationHelper : public eng::Component {
    ENG_TYPE(TweenAnimationHelper)
public:
    // Designer data
    eng::Ref<eng::TweenAnimation> animation;

    // Lifecycle
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    const std::string& Id() const { return _id; }
    void SetId(const std::string& value) { _id = value; }
    bool AnimPlay() const { return play; }
    void SetAnimPlay(bool value) { play = value; }

    // Operations
    void PlayAnimById();
    // The first call rebuilds and plays; later calls do nothing.
    void RecratePlayAnimById();
    void RecreateAndPlayById();
    // Rebuilds, then plays the tweens of `id` (an empty id: this helper's own).
    void RecreateAndPlayById(const std::string& id);

private:
    std::string _id;
    bool play = false;
};

} // namespace game
