#pragma once
// ElectroPoint: an electric contact. A hand attached to a live point takes
// current into its rope (OutElectricity); a hand with current lights a dead
// point (InElectricity); letting go breaks the circuit (BreakConnection).
// Two points can form a two-hand circuit (dependtBreakPoint) and a live
// point can pass current on after a break (dependActivate). The scene wires
// these operations to the trigger's events.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/level/MechTrigger.h"

namespace game {

class Hand;

class ElectroPoint : public MechTrigger {
    ENG_TYPE(ElectroPoint)
public:
    // Designer data
    bool isElectrified = false;
    eng::Ref<eng::GameObject> electroFX; // shown while the point has current
    bool isStayElectricified = false;    // InElectricity lights the point whatever the hand's state
    eng::EventList<> OnElectricified;
    eng::EventList<> OnDiselectricified;
    eng::Ref<ElectroPoint> dependtBreakPoint; // the other point of a two-hand circuit
    eng::Ref<ElectroPoint> dependActivate;    // gets current from this one after a break

    // Lifecycle
    void Start() override;
    // Beyond the trigger's checks: neither partner is the point itself.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Runs current from the point into the attached hand's rope and sets the point's state.
    void OutElectricity(bool activate);
    // Takes current from an electrified hand into the point.
    void InElectricity();
    // The hand lets go: the circuit breaks (or, in a pair, follows the other point), the hand goes home.
    void BreakConnection(bool activate);

private:
    void Complete();
    void ShowFx(bool shown);
    void RaiseState();
    bool AnyHandElectrified() const;
    Hand* BlueHand() const;

    // Seconds the current takes along the rope.
    float _speedElectric = 0.5f;
};

} // namespace game
