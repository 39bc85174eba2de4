#pragma once
// WaterPool: a pool that freezes or fills up to endPos. Cold freezes it
// (ice material), raising OnFull and then OnFullWater when the surface
// arrives; AddWater fills it and raises only OnFullWater.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/fireice/StateBase.h"

namespace eng {
class Material;
class Renderer;
} // namespace eng

namespace game {

class WaterPool : public StateBase {
    ENG_TYPE(WaterPool)
public:
    // Designer data
    eng::EventList<> OnFull;
    eng::EventList<> OnFullWater;
    float progressSpeed = 1.0f;
    eng::Vector3 endPos{0, 0, 0}; // the full surface
    eng::Ref<eng::Material> IceMaterial;
    eng::Ref<eng::Renderer> _renderer;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Reactions
    void OnlyFrost() override;
    void OnlyFire() override {}
    void FireAndFrost() override {}
    void Stopped() override;

    // Operations
    // Fills the pool with water.
    void AddWater();
};

} // namespace game
