#include "game/level/ReversedGameControllerEvents.h"

#include "game/level/GameController.h"

namespace game {

void ReversedGameControllerEvents::Awake() {
    GameController* gc = GetComponentInParent<GameController>(true);
    _gameController = gc;
    if (!gc) return;
    eng::Ref<ReversedGameControllerEvents> self = this;
    _nextFloor = gc->OnNextFloor.Subscribe([self] {
        if (self) self->OnNextFloor.Invoke();
    });
    _startStage = gc->OnStartStage.Subscribe([self](int n) {
        if (self) self->OnStartStage.Invoke(n);
    });
    _roomStart = gc->OnRoomStart.Subscribe([self](int n) {
        if (self) self->OnRoomStart.Invoke(n);
    });
    _roomFinish = gc->OnRoomFinish.Subscribe([self](int n) {
        if (self) self->OnRoomFinish.Invoke(n);
    });
}

void ReversedGameControllerEvents::OnDestroy() {
    GameController* gc = _gameController.Get();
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
