#pragma once
// ActionObject: the completion contract of a room prop. A hand target
// (controlTrigger) fills its progress from 0 to 1; at 1 the prop completes,
// and what completing means is chosen per object by `type`:
//   tweenAnimation: plays the TweenAnimation on the same object
//   completeEvent:  raises OnComplete every time
//   oneRun:         raises OnComplete once, until Reload
// Other props complete it directly (ForceComplete, ProgressComplete) or
// listen to OnComplete. There are no virtual operations: subclasses add
// their own beside these.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/actions/EventPoint.h"

namespace game {

class MechTrigger;

enum class ActionType : int32_t { tweenAnimation = 0, completeEvent = 1, oneRun = 2 };
// Stored with the designer data; nothing reads it yet.
enum class DecrementState : int32_t { none = 0, rest = 1 };

class ActionObject : public eng::Component {
    ENG_TYPE(ActionObject)
public:
    // Designer data
    ActionType type = ActionType::tweenAnimation;
    eng::Ref<MechTrigger> controlTrigger; // none: no automatic progress
    EventPoint incrementProgressEvent = EventPoint::OnConnect;
    DecrementState decrementProgressState = DecrementState::none;
    float progressSpeed = 1.0f; // progress per second of the event; negative completes at the first event
    bool canComplete = true;    // while false, progress stops at 1 without completing
    eng::EventList<> OnComplete;

    // Lifecycle
    // Hooks the progress step to the control trigger's event.
    void Awake() override;

    // Properties
    bool IsCompleted() const { return isCompleted; }
    void SetIsCompleted(bool value) { isCompleted = value; }
    float Progress() const { return _progress; }

    // Operations
    // Hooks the progress step to the trigger event once more (each call adds one more subscription).
    void AddListener();
    // Progress back to 0 and not completed: the object can complete again.
    void Reload();
    // Completes at once, whatever the progress and canComplete.
    void ForceComplete() { ProgressComplete(); }
    // Completes only while canComplete; progress is not looked at.
    void TryComplete();
    // The completion itself, by type.
    void ProgressComplete();
    // Takes progressSpeed off the progress (no frame time), not below 0; ignored once completed.
    void DecrementProgress();

protected:
    bool isCompleted = false;

private:
    void IncrementProgress();

    float _progress = 0.0f;
};

} // namespace game
