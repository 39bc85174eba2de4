#pragma once
// RotateRoundaboutHelper: snaps a carousel to the nearest of its set y
// angles (whole degrees; the distance is taken round the circle, so 350
// degrees is 30 from 20; a tie keeps the earlier entry).

#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class RotateRoundaboutHelper : public eng::Component {
    ENG_TYPE(RotateRoundaboutHelper)
public:
    // Designer data
    std::vector<float> _checkRotY{20.0f, 145.0f, 260.0f};

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Turns to local Euler (0, nearest, 0) in 0.5 s, the shortest way.
    void RotateClosest();
    // The entry nearest to a y angle in [0, 360), as whole degrees.
    int Closest(float angle) const;
};

} // namespace game
