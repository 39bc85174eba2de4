/*
 * Drives two water levels from the height of a movable container, once per frame. Update turns
 * that height into p, tests whether the water has come to rest, and otherwise lets Follow move the
 * right level toward p and the left toward 1 - p before the float is placed. _isWaterStop links
 * the two: Update sets it when it raises onStopWater, and a step in Follow clears it, which arms
 * the event again.
 */
#include "game/mechanics/water/WaterMoveBalanced.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/DataCheck.h"

namespace game {

namespace {
constexpr float RestDistance = 0.01f;
}

void WaterMoveBalanced::Start() {
    eng::ReportDataIssues(*this);
    leftContainer.SetCurrentWater(leftContainer.StartWater);
    rightContainer.SetCurrentWater(rightContainer.StartWater);
}

std::vector<eng::DataIssue> WaterMoveBalanced::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!leftContainerTransform)
        issues.push_back({"leftContainerTransform", "set it to the movable left container"});
    if (!leftContainer.WaterTransform)
        issues.push_back({"leftContainer.WaterTransform", "set it to the left container's water model"});
    if (!rightContainer.WaterTransform)
        issues.push_back({"rightContainer.WaterTransform", "set it to the right container's water model"});
    if (!resistor)
        issues.push_back({"resistor", "set it to the float riding on the right container's water"});
    return issues;
}

void WaterMoveBalanced::Update() {
    eng::Transform* left = leftContainerTransform.Get();
    if (!left) return; // bad designer data: reported at start
    const float bottom = leftContainerBottomPosition.y, top = leftContainerTopPosition.y;
    // Equal marks would divide by zero, so they count as height 0. With bottom 1, top 3 and the
    // container at 1.5, p is 0.25: right heads for 0.25 and left for 0.75.
    const float p =
        bottom == top ? 0.0f : eng::Mathf::Clamp01((left->GetLocalPosition().y - bottom) / (top - bottom));
    const eng::Vector3 leftPos = left->GetPosition();
    // Compares with the position kept from the previous frame, so a container just passing through
    // the matching height does not count as rest.
    if (std::fabs(rightContainer.CurrentWater() - p) < RestDistance && !_isWaterStop &&
        leftPos == _leftContainerPreviosPos) {
        onStopWater.Invoke();
        _isWaterStop = true;
        return;
    }
    Follow(leftContainer, 1.0f - p);
    Follow(rightContainer, p);
    if (eng::Transform* r = resistor.Get())
        r->SetLocalPosition(resistorBottomPosition + (resistorTopPosition - resistorBottomPosition) *
                                                         eng::Mathf::Clamp01(rightContainer.CurrentWater()));
    _leftContainerPreviosPos = leftPos;
}

void WaterMoveBalanced::Follow(WaterContainer& c, float target) {
    // Inside this dead band the level is left alone, or it would jitter about the target and keep
    // clearing _isWaterStop.
    if (!(std::fabs(c.CurrentWater() - target) > RestDistance)) return;
    const float step = c.WaterSpeed * eng::Time::deltaTime();
    if (c.CurrentWater() > target) {
        c.SetCurrentWater(c.CurrentWater() - step);
        _isWaterStop = false;
    }
    if (c.CurrentWater() < target) {
        c.SetCurrentWater(c.CurrentWater() + step);
        _isWaterStop = false;
    }
}

ENG_REFLECT(WaterMoveBalanced, eng::Component) {
    ENG_FIELD(leftContainer);
    ENG_FIELD(rightContainer);
    ENG_FIELD(leftContainerTopPosition);
    ENG_FIELD(leftContainerBottomPosition);
    ENG_FIELD(leftContainerTransform);
    ENG_FIELD(resistor);
    ENG_FIELD(resistorTopPosition);
    ENG_FIELD(resistorBottomPosition);
    ENG_FIELD(onStopWater);
}

} // namespace game
