/*
 * Builds one sequence in which the position and rotation tweens run side by side; a pose with
 * neither flag set gives an empty sequence.
 */
#include "game/mechanics/triggers/ArmMove.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace game {

eng::Sequence MakeArmMove(eng::Transform* arm, const ArmPose& pose, float seconds) {
    eng::Sequence move = eng::Sequence::Create();
    move.SetTarget(arm);
    if (pose.movePosition) move.Join(eng::Tweens::LocalMove(arm, pose.position, seconds));
    if (pose.moveRotation)
        move.Join(eng::Tweens::LocalRotate(arm, pose.rotation, seconds, eng::RotateMode::Fast));
    return move;
}

} // namespace game
