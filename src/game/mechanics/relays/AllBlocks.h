#pragma once
// AllBlocks: a wall or pile that breaks group by group. Each DestoryObj
// hides the next group, leaving a pooled break effect where each of its
// objects stood (back in the pool 2 s later); OnEndedObj fires when the last
// group is gone.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/relays/Blocks.h"

namespace game {

class AllBlocks : public eng::Component {
    ENG_TYPE(AllBlocks)
public:
    // Designer data
    eng::EventList<> OnEndedObj;
    std::vector<Blocks> objs;
    eng::Ref<eng::Object> fxPrefab; // break effect: a prefab asset or a live object; none: no effect
    int id = 0;                     // the next group to break

    // Operations
    // Breaks the group at `id` and moves on to the next.
    void DestoryObj();

private:
    // Seconds a break effect stays before going back to the pool.
    static constexpr float FxSeconds = 2.0f;
};

} // namespace game
