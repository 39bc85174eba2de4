#pragma once
// TubeForPouring: the overflow of a row of tanks. Opening it makes its tanks
// open (they may spill) and caps them at the tube's height; the row's
// targets follow. Closing it shuts them again and levels the row's water out.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/water/WaterTank.h"
#include "game/mechanics/water/WaterTankCheckConnected.h"

namespace game {

class TubeForPouring : public eng::Component {
    ENG_TYPE(TubeForPouring)
public:
    // Designer data
    eng::Ref<WaterTankCheckConnected> _checkConnected;
    std::vector<eng::Ref<WaterTank>> _waterTanks; // the tanks the tube opens
    float _height = 0.0f;                         // the overflow level

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void StartSpilling();
    void StopSpilling();
};

} // namespace game
