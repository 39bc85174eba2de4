#pragma once
// StageInfo: a stage template (configuration asset): its id, the name
// reported to analytics, the stage object to instantiate and its chance
// weight for random levels.

#include <string>

#include "engine/core/Ref.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"

namespace game {

class StageInfo : public eng::ConfigAsset {
    ENG_TYPE(StageInfo)
public:
    StageInfo() = default;
    std::string IdLevel;         // the stage id
    std::string AnalitycsName;   // reported to analytics; the id when left empty
    eng::Ref<eng::Object> stage; // the stage object template: a prefab asset or a live object
    int chance = 25;             // acceptance weight in percent for random levels

    // After the designer data is loaded or edited: an empty analytics name becomes the id.
    void OnValidate() {
        if (AnalitycsName.empty()) AnalitycsName = IdLevel;
    }
};

} // namespace game
