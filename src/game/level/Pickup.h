#pragma once
// Pickup: a carryable hand target. When the hand arrives it takes the item
// home with it; each later press uses the item: a Remote is used in place
// (the hand shakes), a Cassette is carried on to targetTrigger.

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/level/MechTrigger.h"

namespace game {

class Pickup : public MechTrigger {
    ENG_TYPE(Pickup)
public:
    enum class PickupType : int32_t { Remote = 0, Cassette = 1 };

    // Designer data
    PickupType type = PickupType::Remote;
    bool debugMode = false;              // the item is not handed over (for inspecting a room)
    eng::Ref<MechTrigger> targetTrigger; // where a Cassette is carried

    // Lifecycle
    void Start() override;
    // Beyond the trigger's checks: no item is its own destination, and debugMode is off.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // The attached hand takes the item, which then rides on the hand.
    void PutToHand();
    // The carrying hand throws the item away.
    void DropPickup();
    // The carrying hand lets the item fall.
    void FallPickup();
    void UnBlock() { type = PickupType::Cassette; }
    void BlockCassette() { type = PickupType::Remote; }
    // Presses the carrying hand at once: a Cassette goes on to its destination.
    void PutNow();
    void SetTrigger(MechTrigger* trigger) { targetTrigger = trigger; }
    void RemoveTrigger() { targetTrigger = nullptr; }
    void SetScale(float scale);
};

} // namespace game
