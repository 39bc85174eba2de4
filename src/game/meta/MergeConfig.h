#pragma once
// MergeConfig: the merge table (configuration asset). Element n - 1 of
// NeedToLevelUp is how many skins the player buys on the board to leave
// merge level n; its count is the highest merge level.

#include <string>
#include <vector>

#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"

namespace game {

class MergeConfig : public eng::ConfigAsset {
    ENG_TYPE(MergeConfig)
public:
    std::vector<int> NeedToLevelUp;

    // The highest merge level.
    int MaxLevel() const { return int(NeedToLevelUp.size()); }
    // Skins to buy to leave `level` (1-based); 0 outside the table.
    int NeedAt(int level) const;
    // Designer data problems, one message each naming the table and the fix; empty when sound.
    std::vector<std::string> Validate() const;
};

} // namespace game
