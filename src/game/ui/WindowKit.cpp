/*
 * Stateless helpers for the windows. Managers and saved entries are looked up at each call and not
 * kept, and the video and popup helpers accept a missing ad or save manager by doing nothing or
 * returning false or null.
 */
#include "game/ui/WindowKit.h"

#include <fmt/format.h>

#include "engine/audio/AudioManager.h"
#include "game/framework/SaveManager.h"
#include "game/integrations/AdManager.h"
#include "game/level/StageSaveData.h"
#include "game/meta/PopupManagerSaveData.h"

namespace game {

bool WindowKit::IsReady() {
    AdManager* ads = AdManager::Instance();
    return ads && ads->IsRewardReady();
}

void WindowKit::Request(SaveManager* saveManager, const std::string& placement,
                        std::function<void()> onReward) {
    AdManager* ads = AdManager::Instance();
    if (!ads || !saveManager) return; // no ad manager: no video
    auto stages = saveManager->GetSaveData<StageSaveData>();
    // The continuation is moved into the callback, so it lives as long as the request; an empty
    // one is allowed and runs nothing.
    ads->TryShowReward(placement, stages->CurLevelNum, LevelName, stages->LevelsCount,
                       stages->IsRandomLevels ? 1 : 0,
                       [onReward = std::move(onReward)](const std::string&) {
                           if (onReward) onReward();
                       },
                       {});
}

void WindowKit::PlayClick() { eng::AudioManager::Current().PlaySound("click", 1.0f, 1.0f, 0.0f, "click"); }

PopupSaveData* WindowKit::Entry(SaveManager* saveManager, const std::string& idName) {
    if (!saveManager) return nullptr;
    return saveManager->GetSaveData<PopupManagerSaveData>()->PopupData.Find(idName);
}

void WindowKit::SetCanShow(SaveManager* saveManager, const std::string& idName, bool value) {
    // A window without a saved entry is left alone: none is created here, though the save is still
    // requested.
    if (PopupSaveData* entry = Entry(saveManager, idName)) entry->canShow = value;
    if (saveManager) saveManager->Save();
}

std::string WindowKit::Format(const std::string& pattern, int value) {
    // The pattern is known only at run time, so a bad one throws here: "LV.{0}" with 3 gives
    // "LV.3", while "{0" comes back unchanged.
    try {
        return fmt::format(fmt::runtime(pattern), value);
    } catch (const fmt::format_error&) {
        return pattern;
    }
}

} // namespace game
