/*
 * Switches a flame and passes the change on to the prop it heats. Both calls write isFire before
 * sending the impulse, because the prop's phases and reactions read that flag to choose what
 * happens. Without a prop neither call touches the flame.
 */
#include "game/mechanics/fireice/FireGun.h"

#include "engine/core/Log.h"
#include "engine/data/DataCheck.h"

namespace game {

void FireGun::Start() { eng::ReportDataIssues(*this); }

std::vector<eng::DataIssue> FireGun::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!water) issues.push_back({"water", "set it to the prop the flame heats"});
    return issues;
}

void FireGun::StartFire() {
    if (!water) return; // bad designer data: reported at start
    if (fire) fire->SetActive(true);
    water->isFire = true;
    water->Heat();
}

void FireGun::StopFire() {
    if (!water) return; // bad designer data: reported at start
    if (fire) fire->SetActive(false);
    water->isFire = false;
    water->Stop();
    eng::Log::Info("Stop Fire");
}

ENG_REFLECT(FireGun, ActionObject) {
    ENG_FIELD(water);
    ENG_FIELD(fire);
    ENG_METHOD(StartFire);
    ENG_METHOD(StopFire);
}

} // namespace game
