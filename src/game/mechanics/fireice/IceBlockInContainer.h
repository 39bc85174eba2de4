#pragma once
// IceBlockInContainer: an ice block in a container. Heat plays its ice clip
// forward (melting), fills the container's water, lowers a weight and turns
// a knob; cold plays the clip backward. The clip's "IceMelted" event raises
// OnMelted.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/fireice/StateBase.h"

namespace eng {
class Animator;
class AnimationClip;
class TweenAnimation;
} // namespace eng

namespace game {

class IceBlockInContainer : public StateBase {
    ENG_TYPE(IceBlockInContainer)
public:
    // Designer data
    eng::EventList<> OnMelted;
    eng::Ref<eng::Animator> _anim;
    eng::Ref<eng::Transform> _weight;
    eng::Ref<eng::TweenAnimation> _knob;
    eng::Vector3 _endPos{0, 0, 0}; // the weight's target
    eng::Ref<eng::Transform> _water;
    eng::Ref<eng::AnimationClip> clip; // taken from the animator when created

    // Lifecycle
    // Solid from creation, with the animator's first clip.
    void Awake() override;
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Reactions
    void OnlyFrost() override;
    void OnlyFire() override;
    void FireAndFrost() override;
    void Stopped() override;

    // Animation events
    void IceMelted();
};

} // namespace game
