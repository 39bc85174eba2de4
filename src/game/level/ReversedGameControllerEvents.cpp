/*
 * Subscribes one forwarding callback per controller event in Awake and removes the four in
 * OnDestroy by their stored tokens. Room and stage numbers pass through unchanged.
 */
#include "game/level/ReversedGameControllerEvents.h"

#include "engine/core/WeakCallback.h"
#include "game/level/GameController.h"

namespace game {

void ReversedGameControllerEvents::Awake() {
    GameController* gc = GetComponentInParent<GameController>(true);
    // Kept so that OnDestroy unsubscribes from this same controller, even if the object has since
    // moved under another parent.
    _gameController = gc;
    if (!gc) return;
    using Self = ReversedGameControllerEvents;
    _nextFloor =
        gc->OnNextFloor.Subscribe(eng::WeakCallback(this, [](Self& self) { self.OnNextFloor.Invoke(); }));
    _startStage = gc->OnStartStage.Subscribe(
        eng::WeakCallback(this, [](Self& self, int n) { self.OnStartStage.Invoke(n); }));
    _roomStart = gc->OnRoomStart.Subscribe(
        eng::WeakCallback(this, [](Self& self, int n) { self.OnRoomStart.Invoke(n); }));
    _roomFinish = gc->OnRoomFinish.Subscribe(
        eng::WeakCallback(this, [](Self& self, int n) { self.OnRoomFinish.Invoke(n); }));
}

void ReversedGameControllerEvents::OnDestroy() {
    GameController* gc = _gameController.Get();
    // Covers both a controller not found in Awake and one that no longer exists.
    if (!gc) return;
    gc->OnNextFloor.Unsubscribe(_nextFloor);
    gc->OnStartStage.Unsubscribe(_startStage);
    gc->OnRoomStart.Unsubscribe(_roomStart);
    gc->OnRoomFinish.Unsubscribe(_roomFinish);
}

ENG_REFLECT(ReversedGameControllerEvents, eng::Component) {
    ENG_FIELD(OnRoomStart);
    ENG_FIELD(OnRoomFinish);
    ENG_FIELD(OnStartStage);
    ENG_FIELD(OnNextFloor);
}

} // namespace game
