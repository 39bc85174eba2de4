#pragma once
// MechTrigger: a point in a room that the hand of its colour can fly to (a
// lever, a button, an item, a socket). Rooms list their triggers by priority;
// the level controller offers a hand the first trigger of its colour unless
// that one is blocked. Everything else in the room reacts to the hand's trip
// through the eight event lists, fired in this order:
//   press:   OnHandStartMove, then the hand flies
//   arrival: the hand is parented to handTarget, OnHandConnect
//   attached: OnHandStay every frame
//   release attached: OnHandReturn only (the hand stays until ReturnHand)
//   release flying:   OnHandStopMove, the hand turns back
//   home:    OnHandAlredyReturn, then its run-time listeners are dropped
// OnUse fires on a press of a hand carrying this trigger; OnTriggerComplete on completion.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/level/MechColor.h"

namespace game {

class GameController;
class Hand;

class MechTrigger : public eng::Component {
    ENG_TYPE(MechTrigger)
public:
    // Designer data
    bool initializeOnStart = true; // enters its room's list when the room starts
    MechColor triggerColor = MechColor::blue;
    eng::Ref<eng::Transform> handTarget; // the hand's goal pose (the trigger itself when unset)
    int32_t priority = 0;                // lower comes first in the room
    int32_t useCounter = 0;              // uses left; -1 unlimited
    std::vector<eng::Ref<MechTrigger>> blockTriggers;
    bool forcedBlock = false;
    std::vector<eng::Ref<MechTrigger>> relatedTriggers;
    bool finishTrigger = false;
    bool useFistAnimation = false;
    eng::EventList<> OnHandConnect;
    eng::EventList<> OnHandStay;
    eng::EventList<> OnHandReturn;
    eng::EventList<> OnHandAlredyReturn;
    eng::EventList<> OnTriggerComplete;
    eng::EventList<> OnUse;
    eng::EventList<> OnHandStartMove;
    eng::EventList<> OnHandStopMove;
    bool isBlockedUse = false;

    // Lifecycle
    void Awake() override;
    void Update() override;
    // Empty list entries, a trigger that blocks itself, related triggers that lead back to it, a use
    // count below -1.
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    bool IsBlockedReturnHand() const { return _blockReturn; }
    // Blocks (or frees) the attached hand and the trigger's ReturnHand; freeing acts like a release.
    void SetIsBlockedReturnHand(bool value);
    bool UseBlock() const { return isBlockedUse; }
    void SetUseBlock(bool value) { isBlockedUse = value; }
    bool IsDeactivated() const { return _isDeactivated; }
    Hand* ConnectedHand() const;
    void SetConnectedHand(Hand* hand);
    bool ForcedBlock() const { return forcedBlock; }
    void SetForcedBlock(bool value) { forcedBlock = value; }

    // Operations
    void RemoveBlocks() { forcedBlock = false; }
    void ForceBlock() { forcedBlock = true; }
    void ChangeTriggerColor(MechColor color) { triggerColor = color; }
    // Counts one use; completes the trigger when the count runs out (0 completes at the first use).
    void CounterReducer();
    // Takes the trigger out of play; with events, fires OnTriggerComplete and completes related triggers
    // (depth first; each time it is reached, so a trigger related twice completes twice). A related
    // trigger that is still completing further up the chain is a cycle: it is skipped, logged once.
    void TriggerComplete(bool withEvent);
    // Puts a completed trigger back into its room's list.
    void TriggerRefresh();
    // Sends the attached hand home unless returning is blocked.
    void ReturnHand();

    // Where the hand flies to: handTarget, or the trigger's own transform when unset.
    eng::Transform* HandTargetOrSelf() const;
    // True while every blocking trigger is deactivated.
    bool BlockersFinished() const;

private:
    // `path`: the triggers completing further up the chain, this one last.
    void Complete(bool withEvent, std::vector<const MechTrigger*>& path);
    void ReportCycle(const std::vector<const MechTrigger*>& path);

    bool _blockReturn = false;
    bool _cycleReported = false;
    eng::Ref<Hand> _connectedHand;
    eng::Ref<GameController> _gameController;
    bool _isDeactivated = false;
};

} // namespace game
