#pragma once
// Stopper: a platform pushed by the cogwheels that touch it. Each cogwheel
// in its trigger volume counts +1 turning clockwise and -1 otherwise;
// StartMove goes to the target on a negative sum, to the start on a positive
// one, and stays on a sum of 0.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/movers/MovingPlatform.h"

namespace game {

class Cogwheel;

class Stopper : public MovingPlatform {
    ENG_TYPE(Stopper)
public:
    // Lifecycle
    // A cogwheel's collider entering the volume is listed (again if it already is); leaving, one entry goes.
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    // Operations
    void StartMove();

    // The sum of the listed cogwheels' directions (+1 clockwise, -1 otherwise).
    int Sum() const;
    const std::vector<eng::Ref<Cogwheel>>& Cogwheels() const { return cogwheels; }

private:
    std::vector<eng::Ref<Cogwheel>> cogwheels;
};

} // namespace game
