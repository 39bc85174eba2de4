#pragma once
// The chance-weight draw of random levels: candidates sorted by chance, then
// repeated picks of a uniform index and a roll from 0 to 99 until a picked
// stage's chance is at least the roll (a weight of 25 is accepted with
// probability 26/100, 99 and above always). Uses the engine's random generator.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/level/StageInfo.h"

namespace game {

class WeightedStageDraw {
public:
    // The stages of pool whose id is not in `excluded`, in pool order (empty entries left out).
    static std::vector<StageInfo*> Candidates(const std::vector<eng::Ref<StageInfo>>& pool,
                                              const std::vector<std::string>& excluded);
    // Orders candidates by chance, highest first (equal chances keep their order).
    static void SortByChance(std::vector<StageInfo*>& candidates);
    // Draws until one candidate is accepted; nullptr at once when none can ever be (no candidates,
    // or every chance negative).
    static StageInfo* Draw(const std::vector<StageInfo*>& candidates);
};

} // namespace game
