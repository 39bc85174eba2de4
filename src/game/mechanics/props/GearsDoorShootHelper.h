#pragma once
// GearsDoorShootHelper: a door lifted by its gears. A hit pushes the gears
// with a force (AddForce replaces the current one) that gravity eats away
// frame by frame; the door's progress (0 to 0.99, the animator float
// "AnimProgress") follows the force times gearRatio per frame, so it rises
// and falls back under its own weight. Above 0.7 onDoorUp is raised, below
// 0.65 onDoorDown, in every such frame. Once SetCompleted is called the door
// only opens, by the frame time, to 0.99. The key X gives the gears
// TestAddForce (a test input).

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class GearsDoorShootHelper : public eng::Component {
    ENG_TYPE(GearsDoorShootHelper)
public:
    // Designer data
    eng::Ref<eng::Animator> gearsAnim;
    float gravity = 9.8f;
    float gearRatio = 0.1f;
    float TestAddForce = 1.0f;
    eng::EventList<> onDoorUp;
    eng::EventList<> onDoorDown;

    // Lifecycle
    void Update() override;

    // Operations
    // Replaces the force on the gears.
    void AddForce(float force) { _force = force; }
    // The door opens fully and stays open.
    void SetCompleted() { _completed = true; }

    float Force() const { return _force; }
    float AnimProgress() const { return _animProgress; }

private:
    void ShowProgress();

    float _force = 0.0f;
    float _animProgress = 0.0f;
    bool _completed = false;
};

} // namespace game
