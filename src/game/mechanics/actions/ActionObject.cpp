/*
 * Fills a progress value from a trigger's event and runs the completion chosen by type. Awake
 * subscribes IncrementProgress to the event that EventOf finds, and each event adds a time-scaled
 * step until 1 leads to ProgressComplete. Outside callers can reach ProgressComplete directly,
 * without touching the progress.
 */
#include "game/mechanics/actions/ActionObject.h"

#include "engine/core/Time.h"
#include "engine/core/WeakCallback.h"
#include "engine/tween/TweenAnimation.h"
#include "game/level/MechTrigger.h"

namespace game {

void ActionObject::Awake() { AddListener(); }

void ActionObject::AddListener() {
    MechTrigger* trigger = controlTrigger.Get();
    if (!trigger) return; // no automatic progress
    eng::EventList<>* event = EventOf(*trigger, incrementProgressEvent);
    if (!event) return;
    event->AddListener(eng::WeakCallback(this, &ActionObject::IncrementProgress));
}

void ActionObject::Reload() {
    _progress = 0.0f;
    isCompleted = false;
}

void ActionObject::TryComplete() {
    if (canComplete) ProgressComplete();
}

void ActionObject::ProgressComplete() {
    switch (type) {
    case ActionType::tweenAnimation:
        if (auto* animation = GetComponent<eng::TweenAnimation>()) animation->Play();
        return;
    case ActionType::completeEvent:
        OnComplete.Invoke();
        return;
    // Only this type sets isCompleted here, which also freezes the progress until Reload or
    // SetIsCompleted(false).
    case ActionType::oneRun:
        if (!isCompleted) OnComplete.Invoke();
        isCompleted = true;
        return;
    }
}

void ActionObject::DecrementProgress() {
    if (isCompleted) return;
    _progress -= progressSpeed;
    if (_progress < 0.0f) _progress = 0.0f;
}

void ActionObject::IncrementProgress() {
    if (isCompleted) return;
    if (progressSpeed >= 0.0f) {
        // At a speed of 0.5 and a frame of 0.02 seconds an event adds 0.01, so about 100 events
        // fill it.
        _progress += progressSpeed * eng::Time::deltaTime();
        if (_progress < 1.0f) return;
    }
    // The progress stays at 1 and not completed for the other two types, so each further event
    // completes them again.
    _progress = 1.0f;
    if (canComplete) ProgressComplete();
}

ENG_REFLECT(ActionObject, eng::Component) {
    ENG_FIELD(type);
    ENG_FIELD(controlTrigger);
    ENG_FIELD(incrementProgressEvent);
    ENG_FIELD(decrementProgressState);
    ENG_FIELD(progressSpeed);
    ENG_FIELD(canComplete);
    ENG_FIELD(OnComplete);
    ENG_METHOD(SetIsCompleted);
    ENG_METHOD(AddListener);
    ENG_METHOD(Reload);
    ENG_METHOD(ForceComplete);
    ENG_METHOD(TryComplete);
    ENG_METHOD(ProgressComplete);
    ENG_METHOD(DecrementProgress);
}

} // namespace game
