/*
 * Turns a star rating into a saved flag, an analytics report, an optional marketplace visit and an
 * event, in that order. The save group is fetched on first need and kept, so Initialize, the
 * queries and OpenPage share one object. The save manager, settings and event bus are each checked
 * before use, so a missing one skips its step and the rest still runs.
 */
#include "game/meta/RateUsService.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/framework/SaveManager.h"
#include "game/integrations/AppMetricaWrapper.h"
#include "game/meta/RateUsSaveData.h"

namespace game {

RateUsService::RateUsService(eng::Container& container)
    : _eventManager(container.Resolve<EventManager>())
    , _saveManager(container.Resolve<SaveManager>())
    , _settings(container.Resolve<Settings>()) {}

void RateUsService::Initialize() {
    RateUsSaveData* save = SaveData();
    // A missing save group counts as not rated, so the player is still asked.
    IsNeedShow = !(save && save->IsRateUsAccept);
}

RateUsSaveData* RateUsService::SaveData() {
    if (!_saveData && _saveManager) _saveData = _saveManager->GetSaveData<RateUsSaveData>();
    return _saveData.get();
}

bool RateUsService::IsRateUsHide() {
    RateUsSaveData* save = SaveData();
    return save && save->IsRateUsAccept;
}

std::string RateUsService::PageLink() const {
    if (!_settings || _settings->packageId.empty()) return "";
    return MarketLink + _settings->packageId;
}

void RateUsService::OpenPage(int result) {
    IsNeedShow = false;
    // Set before Save, so the stored group already holds the rating.
    if (RateUsSaveData* save = SaveData()) save->IsRateUsAccept = true;
    if (_saveManager) _saveManager->Save();
    AppMetricaWrapper::RateUs(result);
    // A rating of 3 stops here and 4 opens the page; both are already recorded.
    if (result > 3) {
        const std::string link = PageLink();
        if (link.empty())
            eng::Log::Warning("RateUsService: no package id in the settings (RateUsSettings.packageId); the "
                              "marketplace page is not opened");
        else
            eng::Application::OpenURL(link);
    }
    // Sent for low ratings too, and after the flag is set, so listeners find the player rated.
    if (_eventManager) _eventManager->Send<RateUsDecisionEvent>();
}

void RateUsService::NeedToShow() { IsNeedShow = !IsRateUsHide(); }

void RateUsService::Close() {
    IsNeedShow = false;
    AppMetricaWrapper::RateUs(0);
}

ENG_REFLECT_NESTED(RateUsService, Settings, eng::Record) { ENG_FIELD(packageId); }

} // namespace game
