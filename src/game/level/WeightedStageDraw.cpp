/*
 * Picks a random stage in steps that the caller chains: filter out the used ids, order by chance,
 * then draw by rejection. The lists hold plain pointers taken from the pool's references, so they
 * own nothing.
 */
#include "game/level/WeightedStageDraw.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace game {

std::vector<StageInfo*> WeightedStageDraw::Candidates(const std::vector<eng::Ref<StageInfo>>& pool,
                                                      const std::vector<std::string>& excluded) {
    std::vector<StageInfo*> out;
    for (const auto& info : pool) {
        if (!info) continue;
        if (std::find(excluded.begin(), excluded.end(), info->IdLevel) == excluded.end())
            out.push_back(info.Get());
    }
    return out;
}

void WeightedStageDraw::SortByChance(std::vector<StageInfo*>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const StageInfo* a, const StageInfo* b) { return a->chance > b->chance; });
}

StageInfo* WeightedStageDraw::Draw(const std::vector<StageInfo*>& candidates) {
    // A roll is never below 0, so without a chance of 0 or more the loop below would never end.
    bool acceptable =
        std::any_of(candidates.begin(), candidates.end(), [](const StageInfo* s) { return s->chance >= 0; });
    if (!acceptable) return nullptr;
    // With two candidates of chance 25 and 50, a round accepts with probability (26/100 + 51/100)
    // / 2 = 0.385, and over many draws they come out in the ratio 26 to 51.
    for (;;) {
        StageInfo* picked = candidates[size_t(eng::Random::Range(0, int(candidates.size())))];
        int roll = eng::Random::Range(0, 100);
        if (picked->chance >= roll) return picked;
    }
}

} // namespace game
