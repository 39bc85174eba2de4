#pragma once
// Basket: a prop that completes when something wires OnCom (a ball caught, a
// part dropped in).

#include "engine/data/Reflection.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

class Basket : public ActionObject {
    ENG_TYPE(Basket)
public:
    // Operations
    // Completes as the object's type says.
    void OnCom() { ProgressComplete(); }
};

} // namespace game
