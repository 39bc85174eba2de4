/*
 * Runs the bonus chase on top of the level's shared player rig and camera, then settles the win
 * and removes the stage. Start finds the rig through the parent GameController, saves the values
 * it is about to change and overrides them; OnDestroy writes them back, so the restore depends on
 * destruction and not on a win. Win begins the closing chain: a delayed window that pays the
 * coins, then Continue, an optional rate-us popup, and Finish. The flags _won and _continued make
 * the win and the button press count once, while _adapted tells OnDestroy whether there is
 * anything to restore.
 */
#include "game/bonus/BonusLevel.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCallback.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Waits.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/framework/SaveManager.h"
#include "game/level/GameController.h"
#include "game/level/Stage.h"
#include "game/level/StageSaveData.h"
#include "game/mechanics/boss/BossSelectHealper.h"
#include "game/meta/IPopupManager.h"
#include "game/meta/MoneyService.h"
#include "game/meta/PopupSaveData.h"
#include "game/player/CameraMoveController.h"
#include "game/player/PlayerController.h"
#include "game/ui/WindowKit.h"

namespace game {

namespace {
// The saved popup entry that Win resets, spelled like BonusLevelOffer::idName. kChaseSounds has
// the same text but names a sound group.
constexpr const char* kBonusPopup = "BonusLevel";
constexpr const char* kRateUsPopup = "RateUs";
constexpr const char* kWinPopup = "WindowWin";
constexpr const char* kChaseSounds = "BonusLevel";
constexpr const char* kAfterPlaylist = "new playlist";
constexpr float kOldVoiceAge = 1.0f;
constexpr float kVoiceFade = 0.5f;
// Both ends are 0 on x and z, so the clamp leaves a range on y alone, from -20 to 20.
const eng::Vector3 kChaseMinClamp{0.0f, -20.0f, 0.0f};
const eng::Vector3 kChaseMaxClamp{0.0f, 20.0f, 0.0f};
} // namespace

// ---- lifecycle ----

void BonusLevel::Start() {
    // The offer listens for this signal and hides its button and glow while an offer is active.
    if (_eventManager) _eventManager->Send<BonusLevelStart>();
    eng::PlayerPrefs::SetInt(BossSelectHealper::BossKey, boss);
    // The selector reads the index just stored; the bar follows the boss it picks.
    if (progressBar && progressBar->bossSelect) progressBar->bossSelect->SelectMonster();
    eng::AudioManager::Current().PausePlaylist();
    _gameController = GetComponentInParent<GameController>();
    _playerController = _gameController ? _gameController->player.Get() : nullptr;
    if (!_playerController) {
        eng::Log::Error("BonusLevel '" + GetGameObject()->GetName() +
                        "': no level controller with a player rig above it; the chase runs without the rig");
        // Leaving here keeps _adapted false, so OnDestroy does not write the zero defaults of the
        // saved speed and clamps into a rig.
        return;
    }
    AdaptRig();
    AdaptCamera();
    _adapted = true;
}

// The walking speed is saved before it is overwritten. The hand speed is not saved: it is 25 in
// the chase, and OnDestroy sets the fixed 15, whatever it was before.
void BonusLevel::AdaptRig() {
    PlayerController& rig = *_playerController;
    rig.handSpeed = ChaseHandSpeed;
    _defaultSpeed = rig.moveSpeed;
    rig.moveSpeed = speedPlayer;
    if (playerTriggerEnemy) playerTriggerEnemy->SetParent(rig.GetTransform(), true);
    if (progressBar) progressBar->playr = rig.GetTransform();
}

// Targets and clamps must be copied before they are replaced, or OnDestroy would hand the chase's
// own values back to the level.
void BonusLevel::AdaptCamera() {
    CameraMoveController* camera = _playerController->cameraMoveController.Get();
    if (!camera) return; // a rig without a camera rig
    _cashedTarget = camera->targets;
    _cashedminClamp = camera->minClamp;
    _cashedmaxClamp = camera->maxClamp;
    camera->minClamp = kChaseMinClamp;
    camera->maxClamp = kChaseMaxClamp;
    // With addTargetCamerainStart off, the list stays empty when this method returns.
    camera->ClearTargets();
    if (addTargetCamerainStart && playerTriggerEnemy) camera->AddTarget(playerTriggerEnemy.Get());
}

void BonusLevel::OnDestroy() {
    if (_adapted && _playerController) {
        PlayerController& rig = *_playerController;
        rig.handSpeed = AfterHandSpeed;
        rig.moveSpeed = _defaultSpeed;
        // StartLevel may have switched this on. It goes back to off, not to a saved value.
        rig.canControlHandAtMoving = false;
        if (CameraMoveController* camera = rig.cameraMoveController.Get()) {
            camera->targets = _cashedTarget;
            camera->minClamp = _cashedminClamp;
            camera->maxClamp = _cashedmaxClamp;
        }
    }
    // It travelled with the rig, so it does not go with the stage by itself.
    if (playerTriggerEnemy) eng::Destroy(playerTriggerEnemy->GetGameObject());
}

// skinIcon, textBtn and textNewSkin are not reported, because OpenWinWindow passes over them when
// they are unset.
std::vector<eng::DataIssue> BonusLevel::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!progressBar)
        issues.push_back({"progressBar", "set it to the stage's chase bar (ProgressBarBonusl)"});
    if (!playerTriggerEnemy)
        issues.push_back({"playerTriggerEnemy", "set it to the trigger zone the boss must reach"});
    if (!skinRewardPuppup) issues.push_back({"skinRewardPuppup", "set it to the win window (hidden)"});
    if (!rewardBtn) issues.push_back({"rewardBtn", "set it to the win window's continue button"});
    return issues;
}

// ---- designer actions ----

void BonusLevel::StartLevel() {
    if (_playerController) _playerController->canControlHandAtMoving = true;
}

void BonusLevel::HideMainProgressBar() {
    if (_gameController) _gameController->StartBonusLevelMommy();
}

// _defaultSpeed is left alone, so OnDestroy still returns the rig to its speed from before the
// chase, however often this is called.
void BonusLevel::SetPlayerSpeed(float speed) {
    if (_playerController) _playerController->moveSpeed = speed;
}

void BonusLevel::ShowProgressBar() {
    if (progressBar) progressBar->GetGameObject()->SetActive(true);
}

void BonusLevel::ProgressBarKillBoss() {
    if (progressBar) progressBar->BossKill();
}

void BonusLevel::StopPlaylistAndPlayCore() { eng::AudioManager::Current().StartPlaylist(kAfterPlaylist); }

void BonusLevel::SetTimeScale(float scale) { eng::Time::SetTimeScale(scale); }

// ---- winning ----

void BonusLevel::Win() {
    if (_won) return; // the boss is beaten once: one window, one payment
    _won = true;
    ProgressBarKillBoss();
    eng::AudioManager& audio = eng::AudioManager::Current();
    // The two numbers are a voice age of 1 s and a fade of 0.5 s, so this call is aimed at chase
    // sounds that have been playing for a while.
    audio.FadeOutOldSoundGroupVoices(kChaseSounds, kOldVoiceAge, kVoiceFade);
    audio.StartPlaylist(kAfterPlaylist);
    StartCoroutine(OpenWinWindowAfter(WinWindowDelay));
    // With the count at 0 and canShow off, the offer window is held back until a next-floor click,
    // when BonusLevelWindow finds the count spent and sets canShow again.
    if (PopupSaveData* entry = WindowKit::Entry(_saveManager, kBonusPopup)) {
        entry->howMuchCompliteLevel = 0;
        entry->canShow = false;
        if (_saveManager) _saveManager->Save();
    }
    // Hooked up only now, so a press on the button before the win does not reach Continue.
    if (rewardBtn) rewardBtn->onClick.AddListener(eng::WeakCallback(this, &BonusLevel::Continue));
}

eng::Routine BonusLevel::OpenWinWindowAfter(float seconds) {
    co_await eng::WaitForSeconds(seconds);
    OpenWinWindow();
}

// The coins are paid when the window opens, not in Win and not on the button. There is no guard
// here: the _won test in Win is what keeps it to a single payment.
void BonusLevel::OpenWinWindow() {
    eng::AudioManager::Current().PlaySound("Effect", 1.0f, 1.0f, 0.0f, "win_level");
    if (skinRewardPuppup) skinRewardPuppup->SetActive(true);
    if (_moneyService) _moneyService->AddSoftMoney(WinCoins);
    // The icon's parent is switched off rather than the icon, which hides everything else under
    // that parent too.
    if (skinIcon)
        if (eng::Transform* preview = skinIcon->GetTransform()->GetParent())
            preview->GetGameObject()->SetActive(false);
    if (textNewSkin) textNewSkin->SetActive(false);
    if (textBtn) textBtn->SetText("Continue");
}

// False during the delay between Win and the opening, and false again once Continue has accepted
// the press. It is also false while a parent of the window is hidden.
bool BonusLevel::IsWinWindowShown() const {
    return _won && !_continued && skinRewardPuppup && skinRewardPuppup->ActiveInHierarchy();
}

void BonusLevel::Continue() {
    // The window is shown once; a second tap before the stage goes would finish twice.
    if (_continued || !skinRewardPuppup || !skinRewardPuppup->ActiveSelf()) return;
    _continued = true;
    skinRewardPuppup->SetActive(false);
    // Asked again only where the popup manager would ask itself: a player who rated is not.
    const PopupSaveData* rateUs = WindowKit::Entry(_saveManager, kRateUsPopup);
    // All conditions must hold: an entry with canShow set but a count of 2 is not asked yet. The
    // _popupManager test also covers the unguarded OpenPopup call below.
    const bool askRate = rateUs && rateUs->canShow && rateUs->howMuchCompliteLevel <= 0 && _popupManager &&
                         _popupManager->Registered(kRateUsPopup);
    if (!askRate) {
        // No further popup follows on this path, so the manager is marked free before the stage is
        // removed.
        if (_popupManager) _popupManager->SetOcupated(false);
        Finish();
        return;
    }
    // Until the popup calls back, the stage stays alive with its win window hidden. The saved
    // stages are looked up after Finish; if there is no Final list, or it is empty, the WindowWin
    // entry is kept from showing.
    _popupManager->OpenPopup(kRateUsPopup, eng::WeakCallback(this, [](BonusLevel& self) {
                                 self.Finish();
                                 auto stages = self._saveManager->GetSaveData<StageSaveData>();
                                 const auto* finals =
                                     stages ? stages->CurrStage.Find(StageType::Final) : nullptr;
                                 if (!finals || finals->empty())
                                     if (PopupSaveData* win = WindowKit::Entry(self._saveManager, kWinPopup))
                                         win->canShow = false;
                             }));
}

// The controller is told first, while this component still exists. Destroying the enclosing Stage
// object takes this component with it, and OnDestroy then restores the rig; with no Stage above,
// its own object is removed instead.
void BonusLevel::Finish() {
    if (_gameController) _gameController->FinishBonusLevel(skin);
    Stage* stage = GetComponentInParent<Stage>();
    eng::Destroy(stage ? stage->GetGameObject() : GetGameObject());
}

// Continue and Finish are not listed as methods: they are reached from the button listener and the
// popup callback, behind the _continued guard.
ENG_REFLECT(BonusLevel, eng::Component) {
    ENG_FIELD(speedPlayer);
    ENG_FIELD(addTargetCamerainStart);
    ENG_FIELD(progressBar);
    ENG_FIELD(playerTriggerEnemy);
    ENG_FIELD(boss);
    ENG_FIELD(skinRewardPuppup);
    ENG_FIELD(rewardBtn);
    ENG_FIELD(skinIcon);
    ENG_FIELD(skinFrame);
    ENG_FIELD(textBtn);
    ENG_FIELD(textNewSkin);
    ENG_INJECT(_saveManager);
    ENG_INJECT(_eventManager);
    ENG_INJECT(_popupManager);
    ENG_INJECT(_moneyService);
    ENG_METHOD(StartLevel);
    ENG_METHOD(HideMainProgressBar);
    ENG_METHOD(SetPlayerSpeed);
    ENG_METHOD(ShowProgressBar);
    ENG_METHOD(ProgressBarKillBoss);
    ENG_METHOD(StopPlaylistAndPlayCore);
    ENG_METHOD(Win);
    ENG_METHOD(SetTimeScale);
}

} // namespace game
