#pragma once
// WaterBalanced: three containers (left, between, right). While water flows
// in, left and between fill; between, once full, overflows into right, which
// rises and carries a key up with it; when right is full the key's hand
// target is freed and the puzzle ends. Without inflow, left and right level
// out against each other. Levels change by each container's WaterSpeed once
// per frame (not per second), as the rooms were tuned.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/mechanics/water/WaterContainer.h"

namespace game {

class WaterBalanced : public eng::Component {
    ENG_TYPE(WaterBalanced)
public:
    // Designer data
    WaterContainer leftContainer;
    WaterContainer betweenContainer;
    WaterContainer rightContainer;
    eng::Ref<eng::Transform> keyTransform; // the key, with its Pickup hand target
    eng::Vector3 keyStartPos{0, 0, 0};     // key's local position at right level 0
    eng::Vector3 keyEndPos{0, 0, 0};       // and at 1

    // Lifecycle
    // Every container at its StartWater.
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // (Re)starts the routine with the inflow on.
    void StartWater();
    // Inflow off; the routine goes on levelling left and right.
    void StopWater();

    // State
    bool IsWaterMoving() const { return _waterMove; }
    bool IsRunning() const { return _waterAddRoutine.IsRunning(); }

private:
    eng::Routine Flow();
    // One frame's change of the levels.
    void FlowStep();
    // True (and the key freed) once the right container is full.
    bool FreedKey();

    eng::Coroutine _waterAddRoutine;
    bool _waterMove = false;
};

} // namespace game
