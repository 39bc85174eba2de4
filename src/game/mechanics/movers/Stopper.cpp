/*
 * Collects the touching cogwheels from trigger events and moves nothing by itself: only a call to
 * StartMove turns their directions into a move of the platform.
 */
#include "game/mechanics/movers/Stopper.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/mechanics/props/Cogwheel.h"

namespace game {

void Stopper::OnTriggerEnter(eng::Collider* other) {
    if (Cogwheel* cog = other ? other->GetComponent<Cogwheel>() : nullptr) cogwheels.emplace_back(cog);
}

void Stopper::OnTriggerExit(eng::Collider* other) {
    Cogwheel* cog = other ? other->GetComponent<Cogwheel>() : nullptr;
    if (!cog) return;
    auto it =
        std::find_if(cogwheels.begin(), cogwheels.end(), [cog](const auto& c) { return c.Get() == cog; });
    // One entry goes per exit, so a cogwheel listed twice still counts once until it leaves again.
    if (it != cogwheels.end()) cogwheels.erase(it);
}

int Stopper::Sum() const {
    int sum = 0;
    // Directions are read at the time of the call: two clockwise cogwheels and one other give 1 +
    // 1 - 1 = 1, a move to the start.
    for (const auto& cog : cogwheels)
        if (cog) sum += cog->clockwise ? 1 : -1;
    return sum;
}

void Stopper::StartMove() {
    const int sum = Sum();
    if (sum < 0) MoveToTarget();
    if (sum > 0) MoveToStart();
}

ENG_REFLECT(Stopper, MovingPlatform) { ENG_METHOD(StartMove); }

} // namespace game
