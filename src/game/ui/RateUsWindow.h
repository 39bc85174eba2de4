#pragma once
// RateUsWindow: asks the player for a rating of one to five stars (popup id
// "RateUs"). The sequence offers it every few floors until the player rates:
// its saved entry counts down on every ride to the next floor and once, 2.5 s
// into the first level scene of each program run; the later button waits 3
// floors, a rating 2 (then 3, once the window has closed). The later button
// shows 3 s after each showing; a rating hides the stars, thanks the player
// and closes the window 2 s later. One rating per showing.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/framework/IPopup.h"

namespace eng {
class Button;
class GameObject;
} // namespace eng

namespace game {

class EventManager;
class IPopupManager;
class PopupSaveData;
class RateUsService;
class SaveManager;
class Star;

class RateUsWindow : public eng::Component, public IPopup {
    ENG_TYPE(RateUsWindow)
public:
    static constexpr const char* idName = "RateUs";
    static constexpr float LaterDelay = 3.0f;
    static constexpr float FirstLoadDelay = 2.5f;
    static constexpr float CloseAfterRating = 2.0f;

    // Designer data
    std::vector<eng::Ref<Star>> stars; // five, in order
    eng::Ref<eng::GameObject> StarObj;
    eng::Ref<eng::GameObject> TextThx;
    eng::Ref<eng::Button> btnLater;
    eng::Ref<eng::Button> btnRate;
    eng::Ref<eng::GameObject> obj;
    eng::Ref<eng::GameObject> tapToPlay;

    // Lifecycle
    void Awake() override;
    void OnEnable() override;
    void OnInjected() override;
    void OnRelease() override;
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // IPopup
    void Open(bool showInterWnenClose, std::function<void()> onClose) override;
    void Close(std::function<void()> onFinish) override;

    // Rates with a number of stars.
    void Rate(int countStar);
    // Lights stars 0 to count.
    void SetActiveStar(int count, bool isActive);
    int CountStar() const { return _countStar; }

    // Program start: the first-load step is still to run (tests start a new run with it).
    static bool s_isGameLoad;

private:
    // One countdown step of the saved entry.
    void CountDown();
    void RestartLaterWait(bool showAtOnce);
    eng::Routine ShowLaterButton();
    eng::Routine FirstLoadStep();
    eng::Routine CloseLater();
    PopupSaveData* Entry();
    void SetEntry(bool canShow, int floors);

    RateUsService* _rateUsService = nullptr;
    EventManager* _eventManager = nullptr;
    SaveManager* _saveManager = nullptr;
    IPopupManager* _popupManager = nullptr;
    eng::Coroutine _laterWait; // the one wait that reveals the later button
    std::function<void()> _onClose;
    bool showInter = true;
    bool _rated = false; // this showing has its rating
    bool _isOpen = false;
    int _countStar = 5;
    bool _subscribed = false;
};

} // namespace game
