#pragma once
// Magnet: a prop of the completion contract that throws its ball. The throw
// vector is the world position of magnetPoint itself (a position used as a
// direction, not taken from the ball), times the ball's speed. While blocked
// it does nothing.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/magnets/MagnetBall.h"

namespace game {

class Magnet : public ActionObject {
    ENG_TYPE(Magnet)
public:
    // Designer data
    eng::Ref<MagnetBall> _ball;
    eng::Ref<eng::Transform> magnetPoint;
    bool _block = false;

    // Lifecycle
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    // The last throw vector.
    const eng::Vector3& Dir() const { return dir; }

    // Operations
    void StartMagnet();
    void BlockMagnet(bool value) { _block = value; }

private:
    eng::Vector3 dir{0, 0, 0};
};

} // namespace game
