#pragma once
// GameControllerNew: an editor-side test component that walks the rooms of a
// level container's presets one by one and logs which stage each one is.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/level/MetaLevelsSettings.h"

namespace game {

class GameControllerNew : public eng::Component {
    ENG_TYPE(GameControllerNew)
public:
    int num = 0;

    // Does nothing: the component only serves the Test command.
    void SpawnStagePrefab() {}
    // Logs "num = <num + 1>, stage = <id>" for room num, then moves on to the next room.
    void Test();

private:
    eng::Ref<MetaLevelsSettings> levelsSettings;
};

} // namespace game
