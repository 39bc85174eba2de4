#pragma once
// MovingArmBase: what the three moving arms share: which of the local
// position and local Euler angles they move, the target pose, the time of one
// move, the pose they started play in, and the move running now.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/level/MechTrigger.h"

namespace game {

class MovingArmBase : public MechTrigger {
    ENG_TYPE(MovingArmBase)
public:
    enum class MovingType : int32_t { Position = 0, Rotation = 1, Both = 2 };

    // Designer data
    MovingType type = MovingType::Position;
    eng::Vector3 targetPosition{0, 0, 0}; // local
    eng::Vector3 targetRotation{0, 0, 0}; // local Euler angles
    float processTime = 0.0f;             // seconds per move

    // Beyond the trigger's checks: a move takes no negative time.
    std::vector<eng::DataIssue> CheckData() const override;

protected:
    // Keeps the local pose play began in, for the moves back.
    void RememberStartPose();
    // Kills the running move and starts one to the pose, the shortest way, in processTime
    // (moving only what `type` names; the tweens keep the library's default ease).
    void MoveTo(const eng::Vector3& position, const eng::Vector3& rotation);

    eng::Vector3 _startPosition{0, 0, 0};
    eng::Vector3 _startRotation{0, 0, 0};
    eng::Sequence _targetSequence;
};

} // namespace game
