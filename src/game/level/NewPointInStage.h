#pragma once
// NewPointInStage: a standpoint inside a room. MovePlayerToPoint walks the
// player there; OnComplete fires once when that walk ends.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class GameController;

class NewPointInStage : public eng::Component {
    ENG_TYPE(NewPointInStage)
public:
    eng::EventList<> OnComplete;

    // Walks the player rig to this object after `delay` seconds.
    void MovePlayerToPoint(float delay);

private:
    void MoveComplete();

    eng::Ref<GameController> _gc;
    int _moveListener = 0;
};

} // namespace game
