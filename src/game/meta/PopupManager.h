#pragma once
// PopupManager: runs the windows shown between two floors. Each managed
// window registers under a fixed id when its scene starts (PopupInitialize);
// the manager keeps one saved entry per id (may it show, how many floors it
// must still wait) and, each time the level controller finishes a floor
// (OnFloorBtnClick), opens the first eligible window in the rules' priority
// order. With none left it sends OnClosePopupInLift, then OnActivateTapToPlay.
//
// Busy flag: set when the manager opens a window, cleared by OnClosePopup (a
// request that came meanwhile then runs once) or by SetOcupated(false); a
// window destroyed without closing (its scene went) no longer holds it.
// Windows that died with their scene count as not registered; RemovePopupEvent
// forgets a window and keeps its saved entry.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/di/Container.h"
#include "game/framework/BaseManager.h"
#include "game/framework/GameSignals.h"
#include "game/framework/IPopup.h"
#include "game/meta/IPopupManager.h"
#include "game/meta/PopupManagerSaveData.h"

namespace game {

class MetaGameManager;

class PopupManager : public BaseManager<PopupManagerSaveData>, public IPopupManager {
public:
    // One popup rule (designer data).
    struct PopupsSettings : eng::Record {
        ENG_TYPE(PopupsSettings)
    public:
        std::string idName;         // the popup id it applies to
        int countCompleteLevel = 0; // levels of the container to complete before it first shows
        int priority = 0;           // lower comes first

        // By priority (rules are values here, so none is missing).
        bool operator<(const PopupsSettings& other) const { return priority < other.priority; }
    };
    // The popup rules (bound by the settings installer as `PopupSettings`).
    struct Settings : eng::Record {
        ENG_TYPE(Settings)
    public:
        std::vector<PopupsSettings> popups;

        // One line per bad rule, naming it and the fix.
        std::vector<std::string> Validate() const;
    };

    // The sequence plays this sound when the win window or the bonus-level window comes next.
    static constexpr const char* WinSoundGroup = "Effect";
    static constexpr const char* WinSoundVariation = "win_level";

    PopupManager(EventManager* eventManager, SaveManager* saveManager, Settings* settings,
                 MetaGameManager* metaGameManager)
        : BaseManager(eventManager, saveManager)
        , _settings(settings)
        , _metaGameManager(metaGameManager) {}
    // Made by the container: the bus, the save registry, the bound Settings and the level progression.
    explicit PopupManager(eng::Container& container);

    // Lifecycle (container calls)
    // Reports bad rules once, then listens to PopupInitialize, OnFloorBtnClick, OnClosePopup and
    // RemovePopupEvent.
    void Initialize();
    void Dispose();

    // IPopupManager
    void OpenNextPopup() override;
    void OpenPopup(const std::string& idPopupName, std::function<void()> onClose) override;
    void ShowInter(std::function<void()> onShow) override;
    std::string GetNextPopup() override;
    bool Ocupated() override;
    void SetOcupated(bool value) override;

    // A request arrived while busy and runs at the next close.
    bool IsNeenShow() const { return isNeenShow; }
    IPopup* Registered(const std::string& idName) const override;

    // Signal handlers (subscribed by Initialize)
    // Registration: a first one creates the saved entry from the rules.
    void PopupInitialize(const game::PopupInitialize& data);
    void OnClosePopup();
    void RemovePopup(const RemovePopupEvent& data);

private:
    // The first rule whose window may show now, or nullptr.
    const PopupsSettings* NextEligible();
    // The win sound, for the windows that come with it.
    static void PlayWinSound(const std::string& idName);
    void Occupy(IPopup* window);
    // A busy flag held by a window that is gone is let go.
    void ReleaseDeadHolder();
    void SortRules();

    Settings* _settings = nullptr;
    MetaGameManager* _metaGameManager = nullptr;
    std::map<std::string, eng::Ref<IPopup>> popups;
    bool _isOcupated = false;
    bool isNeenShow = false;
    eng::Ref<IPopup> _holder; // the window whose opening set the busy flag
    bool _heldByWindow = false;
    bool _subscribed = false;
};

} // namespace game
