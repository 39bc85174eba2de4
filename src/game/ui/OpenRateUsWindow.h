#pragma once
// OpenRateUsWindow: the settings menu's rate button. It opens the rate-us
// window directly and is shown only while the player has not rated.

#include "engine/data/Reflection.h"
#include "game/ui/baseBtnClickHelper.h"

namespace game {

class EventManager;
class IPopupManager;
class RateUsService;

class OpenRateUsWindow : public baseBtnClickHelper {
    ENG_TYPE(OpenRateUsWindow)
public:
    // Lifecycle
    void Start() override;
    void OnDestroy() override;

protected:
    void _on_click() override;

private:
    void OnDecision();

    EventManager* _eventManager = nullptr;
    RateUsService* _rateUsService = nullptr;
    IPopupManager* _popupManager = nullptr;
    bool _subscribed = false;
};

} // namespace game
