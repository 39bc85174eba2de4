#pragma once
// UnlockAllSkinsBtnHelper: the debug button that makes every skin owned.

#include "engine/data/Reflection.h"
#include "game/ui/baseBtnClickHelper.h"

namespace game {

class SkinsService;

class UnlockAllSkinsBtnHelper : public baseBtnClickHelper {
    ENG_TYPE(UnlockAllSkinsBtnHelper)
protected:
    void _on_click() override;

private:
    SkinsService* _skinsService = nullptr;
};

} // namespace game
