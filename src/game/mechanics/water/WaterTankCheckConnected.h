#pragma once
// WaterTankCheckConnected: the controller of one row of connected tanks.
// StartWater pours into the first tank; each tank's fill routine starts the
// next tank's once its level reaches its hole. StopWater levels the water out
// over the row: the targets are shared out (short tanks fill to their own
// height, the rest share what remains) and a level routine walks each tank
// to its target. A tube (TubeForPouring) can cap the targets at its overflow.
// All routines step once per frame by `_speed` times the fixed physics step.
//
// OnWaterMoving is raised once when water starts moving in the room and
// OnWaterStopMoving when a row has settled; the rows of one room (under one
// Stage) share that flag, rows outside a room share one per world, and a room
// built again starts with its own, so a room left while its water moved
// leaves no flag behind.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"
#include "game/mechanics/water/WaterTank.h"

namespace game {

class WaterTankCheckConnected : public eng::Component {
    ENG_TYPE(WaterTankCheckConnected)
public:
    // Designer data
    std::vector<eng::Ref<WaterTank>> waterTanks; // sorted by priority when the row starts
    eng::EventList<> OnStopTime;                 // the timer of StartWaterTime ran out
    eng::EventList<> OnChangePlus;               // a fill step raised a level
    eng::EventList<> OnChangeMinus;              // a level step lowered a level
    eng::EventList<> OnWaterMoving;
    eng::EventList<> OnWaterStopMoving;

    // Lifecycle
    // Sorts the row and joins the room's moving-water flag.
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Targets: every tank its own height, or, from the first open tank on, the whole row that tank's target.
    void GetMinHeight();
    // The water of the row, all levels summed.
    float CountWater() const;
    // Shares a total amount of water out as targets (short tanks first).
    void CheckHeightWater(float waterHeight);
    // Pours into the first tank.
    void StartWater();
    // Pours for `startTime` seconds of fixed steps, then raises OnStopTime and stops.
    void StartWaterTime(float startTime);
    // Stops pouring; the water levels out over the row.
    void StopWater();
    // Recomputes the targets; tanks above theirs start going down.
    void UpdateWater();

    // State
    bool IsWaterMoving() const { return _waterMove; }
    // 1 while water moves in this row's room and OnWaterMoving was raised, else 0.
    int CountEvent() const { return _countEvent ? *_countEvent : 0; }
    int MovingRoutines() const { return h; }

private:
    eng::Routine Fill(size_t index);
    eng::Routine Level(size_t index);
    eng::Routine StopTimer(float seconds);
    WaterTank* Tank(size_t index) const { return waterTanks[index].Get(); }
    bool Usable() const;
    int& CountEventRef();
    void RaiseMoving();
    void SettleCheck();
    std::shared_ptr<int> SharedCountEvent() const;

    std::vector<eng::Coroutine> _waterAddRoutines;
    bool _waterMove = false;
    int h = 0;
    std::shared_ptr<int> _countEvent;
};

} // namespace game
