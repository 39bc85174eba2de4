#pragma once
// MergeSaveData: the merge board (local save group).

#include <vector>

#include "game/framework/BaseSaveData.h"

namespace game {

class MergeSaveData : public BaseSaveData<MergeSaveData> {
public:
    // Skin level per board cell, 0 for an empty cell; a fixed array of nine that loading replaces.
    std::vector<int> SkinLevel{0, 0, 0, 0, 1, 0, 0, 0, 0};
    // The merge level; skins bought on the board have it.
    int LevelMerge = 1;
    // Skins bought since the last level-up.
    float ProgressLevel = 0.0f;

    template <class V>
    void Members(V& v) {
        v.Array("SkinLevel", SkinLevel);
        v.Field("LevelMerge", LevelMerge);
        v.Field("ProgressLevel", ProgressLevel);
    }
};

} // namespace game
