#include "game/level/StageInfo.h"

namespace game {

ENG_REFLECT(StageInfo, eng::Object) {
    ENG_FIELD(IdLevel);
    ENG_FIELD(AnalitycsName);
    ENG_FIELD(stage);
    ENG_FIELD(chance);
}

} // namespace game
