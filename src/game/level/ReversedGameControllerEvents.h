/*
 * Pairs each designer-wired list with the token of its subscription, the token being what
 * OnDestroy needs to detach from the controller found in Awake.
 */
#pragma once
// ReversedGameControllerEvents: relays the level controller's events to
// designer-wired event lists of the same names.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/event/EventList.h"

namespace game {

class GameController;

class ReversedGameControllerEvents : public eng::Component {
    ENG_TYPE(ReversedGameControllerEvents)
public:
    eng::EventList<int> OnRoomStart;
    eng::EventList<int> OnRoomFinish;
    eng::EventList<int> OnStartStage;
    eng::EventList<> OnNextFloor;

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Ref<GameController> _gameController;
    // Filled in Awake from Subscribe; they stay 0 when no parent controller was found, and
    // OnDestroy then doesn't use them.
    eng::Event<>::Token _nextFloor = 0;
    eng::Event<int>::Token _startStage = 0;
    eng::Event<int>::Token _roomStart = 0;
    eng::Event<int>::Token _roomFinish = 0;
};

} // namespace game
