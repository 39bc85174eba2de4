/*
 * Turns a button click into one call on the shared mediation SDK object.
 */
#include "game/debug/ShowMediationDebugBtn.h"

#include "engine/platform/MediationSdk.h"

namespace game {

void ShowMediationDebugBtn::_on_click() { eng::MediationSdk::Get().ShowMediationDebugger(); }

ENG_REFLECT(ShowMediationDebugBtn, baseBtnClickHelper) {}

} // namespace game
