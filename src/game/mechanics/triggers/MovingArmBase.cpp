/*
 * Gives the moving arms one way to run a tween to a local pose. MoveTo leaves the new sequence in
 * _targetSequence, where the derived arms attach their end callbacks, so they must do that after
 * each call.
 */
#include "game/mechanics/triggers/MovingArmBase.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace game {

std::vector<eng::DataIssue> MovingArmBase::CheckData() const {
    std::vector<eng::DataIssue> issues = MechTrigger::CheckData();
    if (processTime < 0.0f)
        issues.push_back({"processTime", "set it to the seconds a move takes, 0 or more"});
    return issues;
}

void MovingArmBase::RememberStartPose() {
    _startPosition = GetTransform()->GetLocalPosition();
    _startRotation = GetTransform()->GetLocalEulerAngles();
}

void MovingArmBase::MoveTo(const eng::Vector3& position, const eng::Vector3& rotation) {
    _targetSequence.Kill();
    eng::Transform* arm = GetTransform();
    _targetSequence = eng::Sequence::Create();
    _targetSequence.SetTarget(arm);
    // Both tests exclude one type, so Both passes each of them: Position joins only the move,
    // Rotation only the turn, and Both runs the two side by side.
    if (type != MovingType::Rotation)
        _targetSequence.Join(eng::Tweens::LocalMove(arm, position, processTime));
    if (type != MovingType::Position)
        _targetSequence.Join(eng::Tweens::LocalRotate(arm, rotation, processTime, eng::RotateMode::Fast));
}

ENG_REFLECT(MovingArmBase, MechTrigger) {
    ENG_FIELD(type);
    ENG_FIELD(targetPosition);
    ENG_FIELD(targetRotation);
    ENG_FIELD(processTime);
}

} // namespace game
