/*
 * Finds the rope in Start and switches its tearing on when Tearing is called; without a rope, or
 * before Start, that call does nothing.
 */
#include "game/mechanics/splines/RopeTearing.h"

#include "engine/data/DataCheck.h"

namespace game {

std::vector<eng::DataIssue> RopeTearing::CheckData() const {
    if (!GetComponent<eng::Rope>()) return {{"", "add the Rope that tears to this object"}};
    return {};
}

void RopeTearing::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    _rope = GetComponent<eng::Rope>();
}

void RopeTearing::Tearing() {
    // The two values are handed over at this call, so changing them later takes another call.
    if (eng::Rope* rope = _rope.Get()) rope->SetTearing(true, rate, float(Multiplier));
}

ENG_REFLECT(RopeTearing, eng::Component) {
    ENG_FIELD(rate);
    ENG_FIELD(Multiplier);
    ENG_METHOD(Tearing);
}

} // namespace game
