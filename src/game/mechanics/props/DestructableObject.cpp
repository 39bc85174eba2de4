/*
 * Walks through a list of event lists, one per call, with currIteration as the index of the next
 * one to raise.
 */
#include "game/mechanics/props/DestructableObject.h"

#include "game/level/GameController.h"
#include "game/player/PlayerController.h"

namespace game {

void DestructableObject::Start() { _gameController = GetComponentInParent<GameController>(true); }

void DestructableObject::DestructIteration() {
    // With three lists, the third call raises index 2, brings the count to 3 and completes. An
    // empty list returns here, so OnComplete is not raised.
    if (currIteration >= int(OnIteration.size())) return; // broken already
    OnIteration[size_t(currIteration)].Invoke();
    if (GameController* gc = _gameController.Get(); gc && gc->player) gc->player->CameraShake();
    ++currIteration;
    if (currIteration == int(OnIteration.size())) OnComplete.Invoke();
}

ENG_REFLECT(DestructableObject, ActionObject) {
    ENG_FIELD(OnIteration);
    ENG_METHOD(DestructIteration);
}

} // namespace game
