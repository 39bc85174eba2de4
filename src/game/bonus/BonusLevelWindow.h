#pragma once
// BonusLevelWindow: the managed popup "BonusLevel". The between-floors
// sequence opens it when its saved entry allows, the offer button at any
// time; in it the player starts the bonus level for a rewarded video, or for
// nothing once the offer's countdown has run out. Closing it starts the
// offer's countdown (if none runs). The close button comes through the
// delayed action: 2 s after opening between floors, at once otherwise. In a
// level container without a bonus stage it closes as soon as it is opened.
//
// While no offer is active each floor change counts the entry's
// howMuchCompliteLevel down and, once it is 0 or below, lets it show again.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/ui/Button.h"
#include "game/framework/IPopup.h"
#include "game/mechanics/relays/ActionDelay.h"

namespace game {

class BonusLevelOffer;
class BonusLevelSaveData;
class EventManager;
class IPopupManager;
class PopupSaveData;
class SaveManager;

class BonusLevelWindow : public eng::Component, public IPopup {
    ENG_TYPE(BonusLevelWindow)
public:
    static constexpr const char* idName = "BonusLevel";
    // Seconds before the close button comes when the sequence opened the window.
    static constexpr float CloseButtonDelay = 2.0f;

    // Designer data
    eng::Ref<ActionDelay> action; // its wired action shows the close button
    eng::Ref<eng::GameObject> spiderIcon;
    eng::Ref<eng::GameObject> blueIcon;
    eng::Ref<eng::GameObject> obj; // the window's root
    eng::Ref<BonusLevelOffer> offer;
    eng::Ref<eng::Button> btnGet;  // start for a video
    eng::Ref<eng::Button> btnPlay; // start for free
    eng::Ref<eng::GameObject> tapToPlay;
    eng::Ref<eng::Button> btnClose;

    // Lifecycle
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The root, the offer, the three buttons and the delayed action are set.
    std::vector<eng::DataIssue> CheckData() const override;

    // IPopup
    void Open(bool showInterWhenClose, std::function<void()> onClose) override;
    void Close(std::function<void()> onFinish) override;

    // Free play (a ripe offer) shows btnPlay, otherwise btnGet.
    void UpdateBtnForFreePlay();
    bool ShowInter() const { return showInter; }
    bool IsOpen() const { return obj && obj->ActiveSelf(); }
    // A start was asked for and its video has not ended yet (the video covers the window meanwhile).
    bool IsStarting() const { return _starting; }

private:
    void BossChoice();
    void StartStep();
    void OnNextFloorBtnClick();
    // The close button's run-time listeners become one close passing onFinish on.
    void SetCloseAction(std::function<void()> onFinish);

    SaveManager* _saveManager = nullptr;
    EventManager* _eventManager = nullptr;
    IPopupManager* _popupManager = nullptr;
    std::shared_ptr<BonusLevelSaveData> _saveData;
    bool showInter = true;
    bool _subscribed = false;
    bool _starting = false;
    int _getListener = 0;
    int _playListener = 0;
};

} // namespace game
