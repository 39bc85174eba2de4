#include "game/ui/NextLevelBtnHelper.h"

#include "game/framework/SceneLoader.h"
#include "game/level/MetaGameManager.h"

namespace game {

void NextLevelBtnHelper::_on_click() {
    // A second tap would compose another level over the one being loaded.
    if (_starting || !_metaGameManager) return;
    _starting = true;
    _metaGameManager->InitNextLevel();
    if (SceneLoader* loader = SceneLoader::Provide()) loader->LoadScene("Game", true);
}

ENG_REFLECT(NextLevelBtnHelper, baseBtnClickHelper) { ENG_INJECT(_metaGameManager); }

} // namespace game
