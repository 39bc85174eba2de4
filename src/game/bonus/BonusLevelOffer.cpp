/*
 * Keeps the bonus offer's countdown and decides whether a bonus start is free or costs a rewarded
 * video. Two times matter: _time runs down in Update, while the saved Time is written when
 * counting starts, at ripening and on disable, and IsFree reads the saved one. The window's Close
 * calls StartTimer, Update counts down and hands over to Ripen, and the window's start buttons
 * come back through StartBonusLevel to StartSequence, which ends the offer. The saved data is
 * fetched after the startup wait or on first need.
 */
#include "game/bonus/BonusLevelOffer.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Waits.h"
#include "game/bonus/BonusLevelWindow.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/framework/SaveManager.h"
#include "game/integrations/AdManager.h"
#include "game/level/BonusLevelSaveData.h"
#include "game/level/GameController.h"
#include "game/level/Stage.h"
#include "game/level/StageSaveData.h"
#include "game/mechanics/boss/BossSelectHealper.h"
#include "game/meta/IPopupManager.h"
#include "game/meta/PopupSaveData.h"
#include "game/ui/ShopBtnHelper.h"
#include "game/ui/WindowKit.h"

namespace game {

namespace {
constexpr const char* kFreeLabel = "Play";
// Matched, with case, anywhere in the stage object's name. A bonus stage renamed without it would
// have the offer shown over it at startup.
constexpr const char* kBonusStageMark = "Bonus";
} // namespace

// ---- lifecycle ----

void BonusLevelOffer::Start() { StartCoroutine(StartupRoutine()); }

std::vector<eng::DataIssue> BonusLevelOffer::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!gameController) issues.push_back({"gameController", "set it to the scene's GameController"});
    if (!TextTime) issues.push_back({"TextTime", "set it to the countdown label"});
    if (!btnOffer) issues.push_back({"btnOffer", "set it to the button that opens the bonus window"});
    if (!UIOffer) issues.push_back({"UIOffer", "set it to the offer button's object"});
    if (!bonusLevelWindow) issues.push_back({"bonusLevelWindow", "set it to the scene's BonusLevelWindow"});
    // A startTime of 0 passes: the saved time is then 0 from the start, so the offer is free at
    // once.
    if (startTime < 0.0f) issues.push_back({"startTime", "set the countdown to 0 s or more"});
    return issues;
}

// _isInit stays false until the end. That holds off both the countdown and the write in OnDisable,
// so the saved time is not overwritten by the default 0 before it has been read.
eng::Routine BonusLevelOffer::StartupRoutine() {
    co_await eng::WaitForSeconds(StartupWait);
    BossChoice();
    Subscribe(true);
    if (!_saveManager) co_return; // started outside the game's services: the offer stays idle
    _saveData = _saveManager->GetSaveData<BonusLevelSaveData>();
    if (btnOffer) btnOffer->onClick.AddListener(eng::WeakCallback(this, &BonusLevelOffer::OpenWindow));
    if (OfferActive()) {
        // A ripe offer comes back with 0 here. As _pause is still false, the first Update runs
        // Ripen again and so restores the "Play" label and the glow.
        _time = _saveData->Time();
        const Stage* stage = gameController ? gameController->GetCurrStage() : nullptr;
        const bool onBonusStage =
            stage && stage->GetGameObject()->GetName().find(kBonusStageMark) != std::string::npos;
        if (!onBonusStage && CanOffer()) ShowOffer(true);
    }
    _isInit = true;
}

void BonusLevelOffer::Update() {
    if (!_isInit || !OfferActive()) return;
    if (_time > 0.0f) {
        // The frame that reaches zero still shows a time and returns: with 0.01 s left and a 0.016
        // s frame, _time becomes -0.006, is set to 0 and reads "00 : 00". Ripen follows on the
        // next Update.
        _time -= eng::Time::deltaTime();
        if (_time < 0.0f) _time = 0.0f;
        if (TextTime) TextTime->SetText(TimeLabel(_time));
        return;
    }
    // _pause is set by Ripen itself; without this test a ripe offer would request a save every
    // frame.
    if (!_pause) Ripen();
}

void BonusLevelOffer::OnDisable() {
    if (!_isInit) return;
    Subscribe(false);
    // Here the elapsed part of the countdown reaches the save. While counting, the saved Time
    // keeps the value it had when counting began or was resumed.
    if (_saveData && _time >= 0.0f) _saveData->SetTime(_time);
    RequestSave();
    // Written at once: the scene may be on its way out.
    if (_saveManager) _saveManager->Tick();
}

// ---- countdown ----

std::string BonusLevelOffer::TimeLabel(float seconds) {
    // Seconds are rounded down: 125.7 gives 2 minutes with 5.7 left over, so "02 : 05". Two digits
    // are a minimum, so 6000 reads "100 : 00". Negative input counts as 0.
    const float t = std::max(seconds, 0.0f);
    return fmt::format("{:02} : {:02}", int(std::floor(t / 60.0f)), int(std::floor(std::fmod(t, 60.0f))));
}

void BonusLevelOffer::Ripen() {
    _pause = true;
    _time = 0.0f;
    if (PopupSaveData* entry = PopupEntry()) entry->canShow = true;
    if (TextTime) TextTime->SetText(kFreeLabel);
    // Must come before the window is updated: UpdateBtnForFreePlay asks IsFree, which reads this
    // value, and would otherwise keep the video button.
    _saveData->SetTime(0.0f);
    if (bonusLevelWindow) bonusLevelWindow->UpdateBtnForFreePlay();
    ShowLight(true);
    RequestSave();
}

// The window calls this whenever it closes, so a running or ripe offer must pass through
// unchanged. BossChoice still runs each time and puts the boss key back to 0.
void BonusLevelOffer::StartTimer() {
    BossChoice();
    // The window can be closed before StartupRoutine has fetched the data, for example during its
    // 2 s wait.
    if (!_saveData && _saveManager) _saveData = _saveManager->GetSaveData<BonusLevelSaveData>();
    if (!_saveData || _saveData->IsOfferActive) return; // no save, or an offer runs already
    if (!CanOffer()) return;                            // a container without a bonus stage counts nothing
    // Cleared so that Ripen can run again at the end of the new countdown.
    _pause = false;
    ShowOffer(true);
    _time = startTime;
    _saveData->IsOfferActive = true;
    _saveData->SetTime(startTime);
    RequestSave();
    ShowLight(false);
}

// Reads the saved time and not _time, so the start turns free when Ripen has run, not already when
// the label shows zero.
bool BonusLevelOffer::IsFree() const { return OfferActive() && _saveData->Time() <= 0.0f; }

bool BonusLevelOffer::CanOffer() const { return gameController && gameController->BonusStage(); }

// ---- showing ----

void BonusLevelOffer::Activate() {
    if (!OfferActive()) return;
    ShowOffer(true);
    // The glow returns only for a ripe offer; a counting one comes back without it.
    if (_saveData->Time() <= 0.0f) ShowLight(true);
}

// Hides the button and glow but leaves the saved offer active, so Activate can bring it back when
// the shop closes.
void BonusLevelOffer::Deactivate() {
    if (!OfferActive()) return;
    ShowOffer(false);
    ShowLight(false);
}

void BonusLevelOffer::ShowOffer(bool shown) {
    if (UIOffer) UIOffer->GetGameObject()->SetActive(shown);
}

void BonusLevelOffer::ShowLight(bool shown) {
    if (lightAnim) lightAnim->SetActive(shown);
}

// Key 0 is the blue boss, in step with the icon shown. A bonus stage stores its own boss under the
// same key when it starts.
void BonusLevelOffer::BossChoice() {
    eng::PlayerPrefs::SetInt(BossSelectHealper::BossKey, 0);
    if (blueIcon) blueIcon->SetActive(true);
    if (spiderIcon) spiderIcon->SetActive(false);
}

void BonusLevelOffer::OpenWindow() {
    WindowKit::PlayClick();
    if (_popupManager) _popupManager->OpenPopup(idName, nullptr);
}

// ---- starting ----

void BonusLevelOffer::StartBonusLevel(std::function<void()> onFail) {
    // The flag is set by a next-floor click and used up by one call, even one that fails later.
    // After a click this start leaves ElevatorProgressKey alone; a second start without another
    // click sets it to 1.
    if (eng::PlayerPrefs::GetInt(ShowedOfferKey, 0) == 0) eng::PlayerPrefs::SetInt(ElevatorProgressKey, 1);
    eng::PlayerPrefs::SetInt(ShowedOfferKey, 0);
    // Without a bonus stage nothing is offered: no video is taken for a level that cannot start.
    if (!CanOffer() || !_saveManager) {
        if (onFail) onFail();
        return;
    }
    if (!_saveData) _saveData = _saveManager->GetSaveData<BonusLevelSaveData>();
    auto stages = _saveManager->GetSaveData<StageSaveData>();
    // gameController needs no test of its own here, because CanOffer above already required it.
    const std::string levelName = gameController->GetAnalitycsStageName();
    // Checked before the ad manager, so a ripe offer starts even where no video can be shown.
    if (IsFree()) {
        StartSequence();
        return;
    }
    AdManager* ads = AdManager::Instance();
    // Without an ad manager no video is ever ready.
    if (!ads || !stages) {
        if (onFail) onFail();
        return;
    }
    // Bound weakly, so a reward that arrives after this component is gone starts nothing.
    auto rewarded =
        eng::WeakCallback(this, [](BonusLevelOffer& self, const std::string&) { self.StartSequence(); });
    auto failed = [onFail](const std::string&) {
        if (onFail) onFail();
    };
    ads->TryShowReward(idName, stages->CurLevelNum, levelName, stages->LevelsCount,
                       stages->IsRandomLevels ? 1 : 0, rewarded, failed);
}

void BonusLevelOffer::StartSequence() {
    // Close must come first. It calls StartTimer, which begins a new offer if none is active, and
    // it may switch tapToPlay on; the lines below undo both. If IsOfferActive were cleared before
    // Close, a new countdown would be left running behind the bonus level.
    if (bonusLevelWindow) bonusLevelWindow->Close(nullptr);
    if (tapToPlay) tapToPlay->SetActive(false);
    ShowOffer(false);
    if (_saveData) _saveData->IsOfferActive = false;
    RequestSave();
    if (btnShop) btnShop->Deactivate();
    if (gameController) gameController->StartBonusLevel();
    ShowLight(false);
}

// ---- signals and saves ----

void BonusLevelOffer::Subscribe(bool on) {
    // Makes a repeated call harmless, so no handler is registered twice. The two lists below must
    // name the same signals and handlers.
    if (!_eventManager || _subscribed == on) return;
    _subscribed = on;
    if (on) {
        _eventManager->Subscribe<game::OnNextFloorBtnClick>(this, &BonusLevelOffer::OnNextFloorBtnClick);
        _eventManager->Subscribe<OnShopWindowOpen>(this, &BonusLevelOffer::Deactivate);
        _eventManager->Subscribe<BonusLevelStart>(this, &BonusLevelOffer::Deactivate);
        _eventManager->Subscribe<OnShopWindowClose>(this, &BonusLevelOffer::Activate);
    } else {
        _eventManager->Unsubscribe<game::OnNextFloorBtnClick>(this, &BonusLevelOffer::OnNextFloorBtnClick);
        _eventManager->Unsubscribe<OnShopWindowOpen>(this, &BonusLevelOffer::Deactivate);
        _eventManager->Unsubscribe<BonusLevelStart>(this, &BonusLevelOffer::Deactivate);
        _eventManager->Unsubscribe<OnShopWindowClose>(this, &BonusLevelOffer::Activate);
    }
}

void BonusLevelOffer::OnNextFloorBtnClick() { eng::PlayerPrefs::SetInt(ShowedOfferKey, 1); }

// True implies that _saveData is set, which is why callers use the pointer right after this test.
bool BonusLevelOffer::OfferActive() const { return _saveData && _saveData->IsOfferActive; }

PopupSaveData* BonusLevelOffer::PopupEntry() const { return WindowKit::Entry(_saveManager, idName); }

void BonusLevelOffer::RequestSave() {
    if (_saveManager) _saveManager->Save();
}

ENG_REFLECT(BonusLevelOffer, eng::Component) {
    ENG_FIELD(gameController);
    ENG_FIELD(TextTime);
    ENG_FIELD(btnOffer);
    ENG_FIELD(targetMove);
    ENG_FIELD(UIOffer);
    ENG_FIELD(startTime);
    ENG_FIELD(tapToPlay);
    ENG_FIELD(btnShop);
    ENG_FIELD(spiderIcon);
    ENG_FIELD(blueIcon);
    ENG_FIELD(lightAnim);
    ENG_FIELD(bonusLevelWindow);
    ENG_INJECT(_saveManager);
    ENG_INJECT(_eventManager);
    ENG_INJECT(_popupManager);
    ENG_METHOD(StartTimer);
    ENG_METHOD(Activate);
    ENG_METHOD(Deactivate);
}

} // namespace game
