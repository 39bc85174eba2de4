#pragma once
// GameSettings: the debug settings asset ("GameSettings"): the stage lists the
// debug stage picker offers. The level controller only carries it.

#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"
#include "game/level/StageConfig.h"

namespace game {

class GameSettings : public eng::ConfigAsset {
    ENG_TYPE(GameSettings)
public:
    StageConfig stageConfig;
};

} // namespace game
