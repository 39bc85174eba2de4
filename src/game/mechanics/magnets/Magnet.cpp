/*
 * Throws the ball on request, unless the magnet is blocked or lacks its ball or point.
 */
#include "game/mechanics/magnets/Magnet.h"

namespace game {

std::vector<eng::DataIssue> Magnet::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_ball) issues.push_back({"_ball", "set it to the MagnetBall the magnet throws"});
    if (!magnetPoint) issues.push_back({"magnetPoint", "set it to the point whose position is the throw"});
    return issues;
}

void Magnet::StartMagnet() {
    if (_block) return; // blocked
    eng::Transform* point = magnetPoint.Get();
    MagnetBall* ball = _ball.Get();
    if (!point || !ball) return; // nothing to throw
    // The point's world position itself is the throw vector, not the offset from the ball: a point
    // at (0, 5, 2) passes (0, 5, 2) to BallForce.
    dir = point->GetPosition();
    ball->BallForce(dir);
}

ENG_REFLECT(Magnet, ActionObject) {
    ENG_FIELD(_ball);
    ENG_FIELD(magnetPoint);
    ENG_FIELD(_block);
    ENG_METHOD(StartMagnet);
    ENG_METHOD(BlockMagnet);
}

} // namespace game
