/*
 * Links a button to two signals: OnActivateTapToPlay makes its parent object visible, and a click
 * sends OnNextFloorBtnClick. The _subscribed flag keeps OnInjected and OnRelease paired, so
 * repeated calls neither subscribe twice nor unsubscribe twice.
 */
#include "game/ui/NextFloorBtnClickHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"

namespace game {

void NextFloorBtnClickHelper::OnInjected() {
    if (!_eventManager || _subscribed) return;
    _eventManager->Subscribe<OnActivateTapToPlay>(this, &NextFloorBtnClickHelper::ShowControl);
    _subscribed = true;
}

void NextFloorBtnClickHelper::OnRelease() {
    if (!_eventManager || !_subscribed) return;
    _eventManager->Unsubscribe<OnActivateTapToPlay>(this, &NextFloorBtnClickHelper::ShowControl);
    _subscribed = false;
}

void NextFloorBtnClickHelper::ShowControl() {
    // Already on its way out: only let go of the signal.
    if (IsDestroyRequested()) {
        OnRelease();
        return;
    }
    // The parent is switched on because it is what hides the control; a button at the scene root
    // has none and switches on its own object.
    eng::Transform* parent = GetTransform()->GetParent();
    (parent ? parent->GetGameObject() : GetGameObject())->SetActive(true);
}

void NextFloorBtnClickHelper::_on_click() {
    if (_eventManager) _eventManager->Send<OnNextFloorBtnClick>();
}

ENG_REFLECT(NextFloorBtnClickHelper, baseBtnClickHelper) { ENG_INJECT(_eventManager); }

} // namespace game
