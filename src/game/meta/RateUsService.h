#pragma once
// RateUsService: the player's rating of the game. A rating is reported to
// analytics and marks the player as rated (saved, and announced with
// RateUsDecisionEvent); four or five stars open the game's page in the
// platform's marketplace, with the package id taken from the settings.

#include <memory>
#include <string>

#include "engine/data/Reflection.h"
#include "engine/di/Container.h"

namespace game {

class EventManager;
class RateUsSaveData;
class SaveManager;

class RateUsService {
public:
    static constexpr const char* MarketLink = "market://details?id=";

    // The marketplace settings (bound by the settings installer as `RateUsSettings`).
    struct Settings : eng::Record {
        ENG_TYPE(Settings)
    public:
        std::string packageId; // the app's package id in the marketplace
    };

    RateUsService(EventManager* eventManager, SaveManager* saveManager, Settings* settings)
        : _eventManager(eventManager)
        , _saveManager(saveManager)
        , _settings(settings) {}
    // Made by the container: the bus, the save registry and the bound Settings.
    explicit RateUsService(eng::Container& container);

    // Lifecycle (container call)
    void Initialize();

    // Records a rating of `result` stars.
    void OpenPage(int result);
    // Asks the player again unless rated (no caller).
    void NeedToShow();
    // Stops asking and reports a rating of 0 (no caller).
    void Close();
    // The player has rated.
    bool IsRateUsHide();
    // The marketplace link of the game ("" without a package id).
    std::string PageLink() const;

    // The player should still be asked; nothing reads it.
    bool IsNeedShow = false;

private:
    RateUsSaveData* SaveData();

    EventManager* _eventManager = nullptr;
    SaveManager* _saveManager = nullptr;
    Settings* _settings = nullptr;
    std::shared_ptr<RateUsSaveData> _saveData;
};

} // namespace game
