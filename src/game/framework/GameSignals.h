#pragma once
// The game's signal classes, sent through EventManager. Senders fill the
// payload and call Send; every listener subscribes at phase Normal.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/Signal.h"
#include "game/framework/IPopup.h"

namespace game {

// The player walks on to the next room, or a new floor was built in place.
class MoveNextRoomEvent : public Signal {
public:
    std::string CurrentRoomName;              // object name of the room being left
    eng::Ref<eng::Transform> MovedPlayer;     // the player rig
    eng::Ref<eng::Transform> FinishTransform; // standpoint the player walks to
};

// The player tapped to ride on to the next floor.
class OnNextFloorBtnClick : public Signal {};

// The level controller finished a floor; the popup manager opens its next window.
class OnFloorBtnClick : public Signal {};

// No popup is left to show; the tap-to-play control appears.
class OnActivateTapToPlay : public Signal {};

// A managed window registers itself with the popup manager when it starts.
class PopupInitialize : public Signal {
public:
    PopupInitialize(eng::Ref<IPopup> popup, std::string idName, bool canShow = true)
        : popup(std::move(popup))
        , idName(std::move(idName))
        , CanShow(canShow) {}

    eng::Ref<IPopup> popup;
    std::string idName;
    bool CanShow = true;
};

// A managed window closed.
class OnClosePopup : public Signal {};

// The between-floors sequence has no window left on screen; the shop button appears.
class OnClosePopupInLift : public Signal {};

// The popup manager forgets a registered window.
class RemovePopupEvent : public Signal {
public:
    std::string IdName;
};

class OnShopWindowOpen : public Signal {};
class OnShopWindowClose : public Signal {};

// The player rated the game.
class RateUsDecisionEvent : public Signal {};

// The bonus stage started.
class BonusLevelStart : public Signal {};

} // namespace game
