#pragma once
// MetaLevelsSettings: one level container (configuration asset, identified
// by its asset name): its stage pools, preset levels, elevator and bonus
// stages, and its skin catalogue and prices.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Sprite.h"
#include "game/level/BonusLevelConfig.h"
#include "game/level/StageConfig.h"
#include "game/level/StageInfo.h"
#include "game/meta/ProductConfig.h"
#include "game/meta/SkinsConfig.h"

namespace game {

class MetaLevelsSettings : public eng::ConfigAsset {
    ENG_TYPE(MetaLevelsSettings)
public:
    // A designer-made level: its common stage ids in room order and its final stage id.
    struct PresetLevel : eng::Record {
        ENG_TYPE(PresetLevel)
    public:
        PresetLevel() = default;
        PresetLevel(std::vector<std::string> commons, std::string final)
            : stagesCommonId(std::move(commons))
            , stagesFinalId(std::move(final)) {}

        std::vector<std::string> stagesCommonId;
        std::string stagesFinalId;
    };

    eng::Ref<eng::Sprite> Icon; // pictures of the hub pad
    eng::Ref<eng::Sprite> IconBack;
    eng::Ref<eng::Sprite> IconShadow;
    std::string Description;             // shown on the hub pad
    eng::Ref<StageInfo> ElevatorLoading; // the elevator stage
    game::StageConfig StageConfig;
    game::BonusLevelConfig BonusLevelConfig;
    std::vector<PresetLevel> Levels;
    eng::Ref<game::SkinsConfig> SkinsConfig;
    eng::Ref<game::ProductConfig> ProductConfig;

    // Editor tools
    // The stage of room `num` counted over the presets (CountCommonStageInLevel + 2 rooms each), or nullptr.
    StageInfo* GetStageFromNum(int num) const;
    // Drops from both pools every stage that no preset level names.
    void RemoveUnused();
    // Designer data problems, one message each naming the container and the fix; empty when sound.
    std::vector<std::string> Validate() const;
};

} // namespace game
