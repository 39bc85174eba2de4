/*
 * Passes a click on to the injected skins service; without one, nothing happens.
 */
#include "game/debug/UnlockAllSkinsBtnHelper.h"

#include "game/meta/SkinsService.h"

namespace game {

void UnlockAllSkinsBtnHelper::_on_click() {
    if (_skinsService) _skinsService->AllOpenSkin();
}

ENG_REFLECT(UnlockAllSkinsBtnHelper, baseBtnClickHelper) { ENG_INJECT(_skinsService); }

} // namespace game
