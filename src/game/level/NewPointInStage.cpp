/*
 * Sends the player rig to this object and turns the rig's CompleteMove event into one OnComplete
 * per finished walk, by holding a listener only while a walk started here is pending.
 */
#include "game/level/NewPointInStage.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "game/level/GameController.h"
#include "game/player/PlayerController.h"

namespace game {

void NewPointInStage::MovePlayerToPoint(float delay) {
    _gc = GetComponentInParent<GameController>(true);
    PlayerController* rig = _gc ? _gc->player.Get() : nullptr;
    if (!rig) return;
    eng::AudioManager::Current().PlaySoundAt(eng::Sound<"footstepsPlayer", "footstepsNormal">,
                                             rig->GetTransform(), 1.0f, 1.0f, delay);
    rig->MoveToNextPoint(GetTransform()->GetPosition(), delay, nullptr);
    // A second call before the first walk ends replaces the listener, so OnComplete doesn't fire
    // twice.
    if (_moveListener) rig->CompleteMove.RemoveListener(_moveListener);
    _moveListener = rig->CompleteMove.AddListener(eng::WeakCallback(this, &NewPointInStage::MoveComplete));
}

void NewPointInStage::MoveComplete() {
    PlayerController* rig = _gc ? _gc->player.Get() : nullptr;
    if (rig && _moveListener) rig->CompleteMove.RemoveListener(_moveListener);
    // Cleared before the invoke, so an OnComplete handler can start another walk here and keep its
    // new listener.
    _moveListener = 0;
    OnComplete.Invoke();
}

ENG_REFLECT(NewPointInStage, eng::Component) {
    ENG_FIELD(OnComplete);
    ENG_METHOD(MovePlayerToPoint);
}

} // namespace game
