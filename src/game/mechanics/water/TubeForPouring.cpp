/*
 * Opens or closes a group of water tanks together. Both operations change each tank first and call
 * the controller afterwards, so it updates once, with the whole group already switched. Without a
 * controller they leave the tanks untouched.
 */
#include "game/mechanics/water/TubeForPouring.h"

#include <string>

#include "engine/data/DataCheck.h"

namespace game {

void TubeForPouring::Start() { eng::ReportDataIssues(*this); }

std::vector<eng::DataIssue> TubeForPouring::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_checkConnected) issues.push_back({"_checkConnected", "set it to the controller of the tanks' row"});
    // Reports each empty slot under its index: if the second of three tanks is unset, the issue
    // names _waterTanks[1].
    for (size_t i = 0; i < _waterTanks.size(); ++i)
        if (!_waterTanks[i])
            issues.push_back(
                {"_waterTanks[" + std::to_string(i) + "]", "set it to a tank the tube opens, or remove it"});
    return issues;
}

void TubeForPouring::StartSpilling() {
    if (!_checkConnected) return; // bad designer data: reported at start
    for (const auto& tank : _waterTanks) {
        if (!tank) continue;
        tank->canSpillOut = true;
        tank->maxHeightWater = _height;
    }
    _checkConnected->UpdateWater();
}

void TubeForPouring::StopSpilling() {
    if (!_checkConnected) return; // bad designer data: reported at start
    for (const auto& tank : _waterTanks) {
        if (!tank) continue;
        // Only the flag is taken back; maxHeightWater keeps the value StartSpilling gave it.
        tank->canSpillOut = false;
        tank->Spilling(false);
    }
    _checkConnected->UpdateWater();
    // Follows UpdateWater, so the water is counted after the update.
    _checkConnected->CheckHeightWater(_checkConnected->CountWater());
}

ENG_REFLECT(TubeForPouring, eng::Component) {
    ENG_FIELD(_checkConnected);
    ENG_FIELD(_waterTanks);
    ENG_FIELD(_height);
    ENG_METHOD(StartSpilling);
    ENG_METHOD(StopSpilling);
}

} // namespace game
