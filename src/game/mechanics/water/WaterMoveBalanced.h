#pragma once
// WaterMoveBalanced: two containers joined by a hose. The height of the
// movable left container between its bottom and top marks (0..1) sets where
// the water wants to be: the right container's level follows that height and
// the left one the rest, each by its WaterSpeed per second; a float (the
// resistor) rides on the right level. Once the right level has come within
// 0.01 of its mark while the left container stood still for a frame,
// onStopWater is raised, once until the water moves again.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/water/WaterContainer.h"

namespace game {

class WaterMoveBalanced : public eng::Component {
    ENG_TYPE(WaterMoveBalanced)
public:
    // Designer data
    WaterContainer leftContainer;
    WaterContainer rightContainer;
    eng::Vector3 leftContainerTopPosition{0, 1, 0}; // only y is used
    eng::Vector3 leftContainerBottomPosition{0, 0, 0};
    eng::Ref<eng::Transform> leftContainerTransform;
    eng::Ref<eng::Transform> resistor;
    eng::Vector3 resistorTopPosition{0, 1, 0};
    eng::Vector3 resistorBottomPosition{0, 0, 0};
    eng::EventList<> onStopWater;

    // Lifecycle
    // Both containers at their StartWater.
    void Start() override;
    void Update() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // State
    bool IsWaterStop() const { return _isWaterStop; }

private:
    // Moves a level toward its target by speed × frame time when more than 0.01 away.
    void Follow(WaterContainer& c, float target);

    bool _isWaterStop = false;
    eng::Vector3 _leftContainerPreviosPos{0, 0, 0};
};

} // namespace game
