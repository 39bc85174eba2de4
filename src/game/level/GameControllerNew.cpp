/*
 * Each Test call looks up the stage at the zero-based num and steps on, even when no settings or
 * stage are found and it logs "none".
 */
#include "game/level/GameControllerNew.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

void GameControllerNew::Test() {
    StageInfo* stage = levelsSettings ? levelsSettings->GetStageFromNum(num) : nullptr;
    eng::Log::Error("num = " + std::to_string(num + 1) +
                    ", stage = " + (stage ? stage->IdLevel : std::string("none")));
    ++num;
}

ENG_REFLECT(GameControllerNew, eng::Component) {
    ENG_FIELD(levelsSettings);
    ENG_FIELD(num);
    ENG_METHOD(Test);
}

} // namespace game
