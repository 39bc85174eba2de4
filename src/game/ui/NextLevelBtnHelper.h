#pragma once
// NextLevelBtnHelper: the hub's continue button. A tap composes the next
// level of the current level container and loads the level scene "Game".
// Taps while that start is under way are ignored.

#include "engine/data/Reflection.h"
#include "game/ui/baseBtnClickHelper.h"

namespace game {

class MetaGameManager;

class NextLevelBtnHelper : public baseBtnClickHelper {
    ENG_TYPE(NextLevelBtnHelper)
public:
    // A start is under way (the level is composed and the scene loads).
    bool IsStarting() const { return _starting; }

protected:
    void _on_click() override;

private:
    MetaGameManager* _metaGameManager = nullptr;
    bool _starting = false;
};

} // namespace game
