#pragma once
// BonusLevelConfig: the bonus stage of a level container.

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/level/StageInfo.h"

namespace game {

struct BonusLevelConfig : eng::Record {
    ENG_TYPE(BonusLevelConfig)
public:
    eng::Ref<StageInfo> BonusLevel; // the bonus stage template with its analytics name
    float timeOffer = 0.0f;         // not read by the game
};

} // namespace game
