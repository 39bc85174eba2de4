/*
 * Chooses and opens the windows between floors, one at a time. Registration fills the window map
 * and the saved entries; OpenNextPopup takes the first rule that NextEligible accepts, marks the
 * manager busy and opens its window. A request made while busy is only remembered, and
 * OnClosePopup frees the manager and then runs it. The holder reference lets a busy flag be
 * dropped when its window no longer exists.
 */
#include "game/meta/PopupManager.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "game/level/MetaGameManager.h"

namespace game {

ENG_REFLECT_NESTED(PopupManager, PopupsSettings, eng::Record) {
    ENG_FIELD(idName);
    ENG_FIELD(countCompleteLevel);
    ENG_FIELD(priority);
}

ENG_REFLECT_NESTED(PopupManager, Settings, eng::Record) { ENG_FIELD(popups); }

std::vector<std::string> PopupManager::Settings::Validate() const {
    std::vector<std::string> problems;
    for (size_t i = 0; i < popups.size(); ++i)
        if (popups[i].idName.empty())
            problems.push_back(
                "PopupSettings.popups[" + std::to_string(i) +
                "] has no idName; set it to the id its window registers under "
                "(\"WindowWin\", \"WindowMerge\", \"RateUs\", \"BonusLevel\") or remove the rule");
    return problems;
}

// ---- lifecycle ----

PopupManager::PopupManager(eng::Container& container)
    : BaseManager(container)
    , _settings(container.Resolve<Settings>())
    , _metaGameManager(container.Resolve<MetaGameManager>()) {}

void PopupManager::Initialize() {
    if (_settings)
        for (const std::string& problem : _settings->Validate())
            eng::Log::Error(problem);
    else
        eng::Log::Error("PopupManager: no popup rules are bound; add PopupSettings to GameSettingsInstaller");
    // A second call must not subscribe again, or each signal would be handled twice.
    if (!_eventManager || _subscribed) return;
    _eventManager->Subscribe<game::PopupInitialize>(this, &PopupManager::PopupInitialize);
    _eventManager->Subscribe<OnFloorBtnClick>(this, &PopupManager::OpenNextPopup);
    _eventManager->Subscribe<game::OnClosePopup>(this, &PopupManager::OnClosePopup);
    _eventManager->Subscribe<RemovePopupEvent>(this, &PopupManager::RemovePopup);
    _subscribed = true;
}

void PopupManager::Dispose() {
    if (!_eventManager || !_subscribed) return;
    _eventManager->Unsubscribe<game::PopupInitialize>(this, &PopupManager::PopupInitialize);
    _eventManager->Unsubscribe<OnFloorBtnClick>(this, &PopupManager::OpenNextPopup);
    _eventManager->Unsubscribe<game::OnClosePopup>(this, &PopupManager::OnClosePopup);
    _eventManager->Unsubscribe<RemovePopupEvent>(this, &PopupManager::RemovePopup);
    _subscribed = false;
}

// ---- registration ----

void PopupManager::PopupInitialize(const game::PopupInitialize& data) {
    PopupManagerSaveData* save = _saveData();
    if (!save) return;
    // Only an id without an entry gets one; a later registration keeps the saved wait and
    // permission. With no matching rule the entry keeps its defaults, so canShow stays false and
    // the sequence skips it.
    if (!save->PopupData.Find(data.idName)) {
        PopupSaveData& entry = save->PopupData[data.idName];
        // Every matching rule is applied: with two rules for one id the last one sets the entry.
        if (_settings)
            for (const PopupsSettings& rule : _settings->popups) {
                if (rule.idName != data.idName) continue;
                const int completed = _metaGameManager ? _metaGameManager->CurStageNum() : 0;
                // A rule of 5 levels with 3 completed leaves 2 to wait; with 7 completed it gives
                // -2, which is eligible at once.
                entry.howMuchCompliteLevel = rule.countCompleteLevel - completed;
                entry.canShow = data.CanShow;
            }
    }
    // Replaced on every registration, since a restarted scene brings a new window under the same
    // id.
    popups[data.idName] = data.popup;
    _saveManager->Save();
    SortRules();
}

void PopupManager::RemovePopup(const RemovePopupEvent& data) { popups.erase(data.IdName); }

IPopup* PopupManager::Registered(const std::string& idName) const {
    auto it = popups.find(idName);
    return it == popups.end() ? nullptr : it->second.Get();
}

// Sorts the bound settings list itself. NextEligible stops at its first match, so this order is
// what makes priority count.
void PopupManager::SortRules() {
    // Rules of equal priority keep their list order.
    if (_settings) std::stable_sort(_settings->popups.begin(), _settings->popups.end());
}

// ---- the between-floors sequence ----

void PopupManager::OpenNextPopup() {
    // Must come before the busy test, or a window that vanished with its scene would block the
    // sequence.
    ReleaseDeadHolder();
    if (_isOcupated) {
        // A flag, not a counter: three requests while busy lead to one run after the close.
        isNeenShow = true;
        return;
    }
    const PopupsSettings* rule = NextEligible();
    if (!rule) {
        _eventManager->Send<OnClosePopupInLift>();
        _eventManager->Send<OnActivateTapToPlay>();
        return;
    }
    // Copied: opening the window may register windows and re-sort the rules.
    const std::string id = rule->idName;
    // Not null here, because NextEligible has just skipped every rule without a registered window.
    IPopup* window = Registered(id);
    eng::Log::Info("open " + id);
    // Marked busy before Open, so that a window closing itself during Open leaves the flag
    // cleared.
    Occupy(window);
    window->Open(true, {});
    PlayWinSound(id);
}

// Picks and plays the sound as OpenNextPopup does, but opens nothing and leaves the busy flag
// alone; an empty string means no window is due.
std::string PopupManager::GetNextPopup() {
    const PopupsSettings* rule = NextEligible();
    if (!rule) return {};
    eng::Log::Info("open " + rule->idName);
    PlayWinSound(rule->idName);
    return rule->idName;
}

// The result points into the settings list, so it must not be kept across a re-sort. If the rule
// with priority 1 still waits 2 floors and the one with priority 2 waits 0, the second is
// returned.
const PopupManager::PopupsSettings* PopupManager::NextEligible() {
    PopupManagerSaveData* save = _saveData();
    if (!_settings || !save) return nullptr;
    for (const PopupsSettings& rule : _settings->popups) {
        const PopupSaveData* entry = save->PopupData.Find(rule.idName);
        if (!entry || !entry->canShow || entry->howMuchCompliteLevel > 0) continue;
        if (!Registered(rule.idName)) continue; // never registered, forgotten, or gone with its scene
        return &rule;
    }
    return nullptr;
}

void PopupManager::PlayWinSound(const std::string& idName) {
    if (idName == "BonusLevel" || idName == "WindowWin")
        eng::AudioManager::Current().PlaySound(WinSoundGroup, 1.0f, 1.0f, 0.0f, WinSoundVariation);
}

// Opens a window by id without looking at its rule, its saved entry or the busy flag. For an
// unregistered id nothing happens, and onClose is not called.
void PopupManager::OpenPopup(const std::string& idPopupName, std::function<void()> onClose) {
    IPopup* window = Registered(idPopupName);
    if (!window) return;
    Occupy(window);
    window->Open(false, std::move(onClose));
}

// Shows nothing itself and runs the callback at once, so the caller's flow continues.
void PopupManager::ShowInter(std::function<void()> onShow) {
    if (onShow) onShow();
}

void PopupManager::OnClosePopup() {
    // Freed before the waiting request runs, otherwise OpenNextPopup would find the manager busy
    // and only remember the request again.
    _isOcupated = false;
    _heldByWindow = false;
    _holder = nullptr;
    if (!isNeenShow) return;
    OpenNextPopup();
    isNeenShow = false;
}

// ---- busy flag ----

bool PopupManager::Ocupated() {
    ReleaseDeadHolder();
    return _isOcupated;
}

void PopupManager::SetOcupated(bool value) {
    _isOcupated = value;
    // Set from outside, the flag belongs to no window.
    _heldByWindow = false;
    _holder = nullptr;
}

void PopupManager::Occupy(IPopup* window) {
    _isOcupated = true;
    // The reference reads as null once the window is gone, which is what ReleaseDeadHolder tests.
    _holder = window;
    _heldByWindow = true;
}

void PopupManager::ReleaseDeadHolder() {
    // An empty _holder is not enough to release: after SetOcupated(true) there is no holder
    // either, and _heldByWindow being false keeps that flag set.
    if (!_isOcupated || !_heldByWindow || _holder) return;
    eng::Log::Info("PopupManager: the window on screen went without closing; the sequence goes on");
    _isOcupated = false;
    _heldByWindow = false;
    // The request that waited for it belonged to the scene that went.
    isNeenShow = false;
}

} // namespace game
