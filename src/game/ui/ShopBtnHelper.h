#pragma once
// ShopBtnHelper: the level interface's shop button. It follows the popup
// sequence: shown (its tween played forward) when the sequence reaches the
// lift (OnClosePopupInLift) or the elevator panel closes, hidden with the
// shop closed when the player taps to ride on. It starts hidden on the very
// first level (CurStageNum 0) and hides during bonus levels. Its
// subscriptions are made when injected, so they hold while it is hidden.
// Without a shop window set, its click opens nothing.

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "game/ui/baseBtnClickHelper.h"

namespace eng {
class TweenAnimation;
}

namespace game {

class EventManager;
class GameController;
class IShopWindow;
class MetaGameManager;

class ShopBtnHelper : public baseBtnClickHelper {
    ENG_TYPE(ShopBtnHelper)
public:
    // Designer data
    eng::Ref<GameController> gameController;
    eng::Ref<IShopWindow> shopWindow;
    eng::Ref<eng::TweenAnimation> tween; // forward shows the button, backwards hides it

    // Lifecycle
    void OnInjected() override;
    void Start() override;
    void OnRelease() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Shows the button and plays its tween forward.
    void Activate();
    // Closes the shop and plays the tween backwards.
    void Deactivate();

protected:
    void _on_click() override;

private:
    void SetShown(bool shown);

    EventManager* _eventManager = nullptr;
    MetaGameManager* _metaGameManager = nullptr;
    bool _subscribed = false;
    eng::Ref<GameController> _subscribedController;
    eng::Event<>::Token _bonusStart = 0;
    eng::Event<>::Token _bonusFinish = 0;
};

} // namespace game
