/*
 * Keeps one water level and turns it into a pose of the water model by linear interpolation
 * between the empty and full marks.
 */
#include "game/mechanics/water/WaterContainer.h"

namespace game {

void WaterContainer::SetCurrentWater(float level) {
    _currentWater = level;
    SetScale(level);
}

void WaterContainer::SetScale(float curWater) {
    const float level = eng::Mathf::Clamp01(curWater);
    const eng::Vector3 position = EmptyPosition + (FullPosition - EmptyPosition) * level;
    // A body takes over only the position; the scale below still goes to the transform. With empty
    // y 0 and full y 2, level 0.25 gives y 0.5.
    if (eng::Rigidbody* body = WaterRigidbody.Get())
        body->SetPosition(position);
    else if (eng::Transform* t = WaterTransform.Get())
        t->SetLocalPosition(position);
    if (eng::Transform* t = WaterTransform.Get())
        t->SetLocalScale(EmptyScale + (FullScale - EmptyScale) * level);
}

ENG_REFLECT(WaterContainer, eng::Record) {
    ENG_FIELD(StartWater);
    ENG_FIELD(WaterTransform);
    ENG_FIELD(WaterRigidbody);
    ENG_FIELD(EmptyScale);
    ENG_FIELD(FullScale);
    ENG_FIELD(EmptyPosition);
    ENG_FIELD(FullPosition);
    ENG_FIELD(WaterSpeed);
    ENG_FIELD(_currentWater);
}

} // namespace game
