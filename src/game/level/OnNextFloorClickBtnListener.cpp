/*
 * Subscribes to the signal in Start, passes it on to the event list, and unsubscribes in OnDestroy
 * with the same object and method pair.
 */
#include "game/level/OnNextFloorClickBtnListener.h"

#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"

namespace game {

void OnNextFloorClickBtnListener::Start() {
    if (!_eventManager) return;
    _eventManager->Subscribe<OnNextFloorBtnClick>(this, &OnNextFloorClickBtnListener::OnNextFloorClick);
    // Stays false when there was no event manager in Start, so OnDestroy then has nothing to undo.
    _subscribed = true;
}

void OnNextFloorClickBtnListener::OnDestroy() {
    if (!_subscribed || !_eventManager) return;
    _eventManager->Unsubscribe<OnNextFloorBtnClick>(this, &OnNextFloorClickBtnListener::OnNextFloorClick);
    _subscribed = false;
}

void OnNextFloorClickBtnListener::OnNextFloorClick() { onNextFloorBtnClik.Invoke(); }

ENG_REFLECT(OnNextFloorClickBtnListener, eng::Component) {
    ENG_FIELD(onNextFloorBtnClik);
    ENG_INJECT(_eventManager);
}

} // namespace game
