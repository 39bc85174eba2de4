/*
 * Looks up and validates the skin counts in NeedToLevelUp, whose length also sets the highest
 * level.
 */
#include "game/meta/MergeConfig.h"

namespace game {

// Levels count from 1 and the vector from 0: with {3, 5}, level 1 gives 3 and level 2 gives 5.
// Levels 0 and 3 give 0, meaning no entry, not a free level-up.
int MergeConfig::NeedAt(int level) const {
    if (level < 1 || level > MaxLevel()) return 0;
    return NeedToLevelUp[size_t(level - 1)];
}

std::vector<std::string> MergeConfig::Validate() const {
    std::vector<std::string> problems;
    if (NeedToLevelUp.empty())
        problems.push_back(
            "Merge table '" + GetName() +
            "': NeedToLevelUp is empty; add the skins to buy for each merge level (its count is "
            "the highest level)");
    for (size_t i = 0; i < NeedToLevelUp.size(); ++i)
        if (NeedToLevelUp[i] < 1)
            problems.push_back("Merge table '" + GetName() + "': NeedToLevelUp[" + std::to_string(i) +
                               "] is below 1; set how many skins level " + std::to_string(i + 1) + " needs");
    return problems;
}

ENG_REFLECT(MergeConfig, eng::ConfigAsset) { ENG_FIELD(NeedToLevelUp); }

} // namespace game
