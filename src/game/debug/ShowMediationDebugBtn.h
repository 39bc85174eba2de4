#pragma once
// ShowMediationDebugBtn: the debug button that opens the ad mediation SDK's
// debugger.

#include "engine/data/Reflection.h"
#include "game/ui/baseBtnClickHelper.h"

namespace game {

class ShowMediationDebugBtn : public baseBtnClickHelper {
    ENG_TYPE(ShowMediationDebugBtn)
protected:
    void _on_click() override;
};

} // namespace game
