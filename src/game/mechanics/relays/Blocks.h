#pragma once
// Blocks: one group of objects that break together (a record of AllBlocks).

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace game {

struct Blocks : eng::Record {
    ENG_TYPE(Blocks)
public:
    std::vector<eng::Ref<eng::GameObject>> objs;
};

} // namespace game
