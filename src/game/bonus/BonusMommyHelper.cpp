/*
 * Start hands the lift to this object's grandparent, or to no parent at all when the hierarchy
 * above is shallower.
 */
#include "game/bonus/BonusMommyHelper.h"

namespace game {

void BonusMommyHelper::Start() {
    if (!lift) return; // nothing to re-parent
    eng::Transform* parent = GetTransform()->GetParent();
    lift->SetParent(parent ? parent->GetParent() : nullptr, true);
}

ENG_REFLECT(BonusMommyHelper, eng::Component) {
    ENG_FIELD(OnWin);
    ENG_FIELD(lift);
    ENG_METHOD(Win);
}

} // namespace game
