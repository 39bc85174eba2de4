/*
 * ShowTap gives the marker its target before enabling it, so it does not appear with an older
 * target.
 */
#include "game/bonus/TapUIHealper.h"

#include "engine/core/Transform.h"

namespace game {

std::vector<eng::DataIssue> TapUIHealper::CheckData() const {
    if (tap) return {};
    return {{"tap", "set it to the interface's tap marker (ObjectTargerTap)"}};
}

void TapUIHealper::ShowTap() {
    if (!tap) return; // named at load
    // The position is copied once; moving this object afterwards does not carry the marker along.
    tap->target = GetTransform()->GetPosition();
    tap->Enable(true);
}

void TapUIHealper::Close() {
    if (tap) tap->Enable(false);
}

ENG_REFLECT(TapUIHealper, eng::Component) {
    ENG_FIELD(tap);
    ENG_METHOD(ShowTap);
    ENG_METHOD(Close);
}

} // namespace game
