#pragma once
// DestructableObject: something that breaks in steps (a wall hit three
// times). Each DestructIteration raises the next of its event lists and
// shakes the player's camera; after the last one it raises OnComplete,
// whatever its type. Later calls do nothing.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

class GameController;

class DestructableObject : public ActionObject {
    ENG_TYPE(DestructableObject)
public:
    // Designer data
    std::vector<eng::EventList<>> OnIteration; // one list per step

    // Lifecycle
    // Finds the level controller among the parents (for the camera shake).
    void Start() override;

    // Operations
    // The next step; OnComplete after the last.
    void DestructIteration();

    int CurrIteration() const { return currIteration; }

private:
    int currIteration = 0;
    eng::Ref<GameController> _gameController;
};

} // namespace game
