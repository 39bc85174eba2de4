/*
 * Turns the ice model's events into two flags on its basin, and does nothing when no basin is set.
 */
#include "game/mechanics/fireice/IceBlock.h"

#include "engine/data/DataCheck.h"
#include "game/mechanics/fireice/WaterIceBlock.h"

namespace game {

void IceBlock::Start() { eng::ReportDataIssues(*this); }

std::vector<eng::DataIssue> IceBlock::CheckData() const {
    if (waterIce) return {};
    return {{"waterIce", "set it to the basin whose ice model this is"}};
}

void IceBlock::IceHave() {
    if (waterIce) waterIce->isHaveIce = true;
}

void IceBlock::IceNotHave() {
    if (!waterIce) return;
    waterIce->isHaveIce = false;
    // Ice that is gone cannot be full either, so both flags fall together, while the other two
    // events each raise one.
    waterIce->isFullIce = false;
}

void IceBlock::IceFullHave() {
    if (waterIce) waterIce->isFullIce = true;
}

ENG_REFLECT(IceBlock, eng::Component) {
    ENG_FIELD(waterIce);
    ENG_METHOD(IceHave);
    ENG_METHOD(IceNotHave);
    ENG_METHOD(IceFullHave);
}

} // namespace game
