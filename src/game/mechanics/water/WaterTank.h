#pragma once
// WaterTank: one vessel of a row of connected tanks (WaterTankCheckConnected
// drives it). The level is a height in the tank's local units, shown by
// raising the water model to it; maxHeightWater is the level the row wants it
// at. Levels change by `_speed` times the fixed physics step once per frame,
// so the water follows the frame rate, as the rooms were tuned. An open tank
// (canSpillOut) may spill over the tube's overflow, with its particle effect
// and the "Water"/"rain" sound.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class WaterTank;

// The hole through which a tank feeds the next one.
struct HoleTank : eng::Record {
    ENG_TYPE(HoleTank)
public:
    float heightHole = 0.0f;                 // the next tank starts filling once the level reaches it
    eng::Ref<WaterTank> waterTankConnection; // the tank behind the hole (for the designer only)
};

class WaterTank : public eng::Component {
    ENG_TYPE(WaterTank)
public:
    // Designer data
    float _speed = 1.0f;      // level per second of fixed steps
    bool canSpillOut = false; // open to the overflow
    float heightTank = 1.0f;  // full height, local units
    float maxHeightWater = 0.0f;
    int32_t priority = 0; // place in the row, lower first
    eng::Ref<eng::GameObject> _waterObj;
    HoleTank hole;
    eng::Ref<eng::ParticleSystem> _particleWaterSpill; // none: the tank never spills
    float _currentWater = 0.0f;

    // Lifecycle
    // The target starts at the full height.
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool CanSpillOut() const { return canSpillOut; }
    void SetCanSpillOut(bool value) { canSpillOut = value; }
    float CurrentWater() const { return _currentWater; }
    // Stores the level and shows it.
    void SetCurrentWater(float level);
    // The level one step of a routine adds or takes.
    float Step() const;

    // Operations
    // Shows a level: the water model stands at that height, scaled to it.
    void SetScale(float curWater);
    // Starts or stops the spill effect and its sound; nothing without an effect or when already so.
    void Spilling(bool value);
};

} // namespace game
