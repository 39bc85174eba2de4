#pragma once
// Conveyor: a belt of tiles that move along `axis` (local) and wrap round.
// Each tile sits at its slot times tileSize plus the belt's offset, the
// offset being belt time times speed, modulo tileSize. MoveTile(n) runs the
// belt until n tile moves have been counted past the first wrap: at every
// wrap each tile moves on one slot (the last back to the first) and counts
// one. One belt step places the tiles one per physics step while the belt
// time advances by one physics step. Belt time persists, so a later call
// goes on where the last one stopped.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"

namespace game {

class Conveyor : public eng::Component {
    ENG_TYPE(Conveyor)
public:
    // Designer data
    eng::EventList<> OnCompliteMove;
    std::vector<eng::Ref<eng::Transform>> conveyors; // the tiles, in belt order
    eng::Vector3 axis{0, 0, 1};                      // belt direction, local
    float tileSize = 1.0f;
    float speed = 1.0f; // distance per second

    // Lifecycle
    // Takes the first tile's place as the belt's start and numbers the slots.
    void Awake() override;
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Runs the belt (one more routine per call) and raises OnCompliteMove at the end.
    void MoveTile(int countTile);

    // State
    float BeltTime() const { return time; }
    const std::vector<int>& Slots() const { return _cid; }

private:
    eng::Routine Moving(int countTile);

    eng::Vector3 _start{0, 0, 0};
    std::vector<int> _cid;
    float _pre = 0.0f;
    float time = 0.0f;
};

} // namespace game
