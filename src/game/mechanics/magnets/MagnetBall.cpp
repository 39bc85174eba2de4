/*
 * Throws the ball by overwriting the velocity of its Rigidbody, so whatever speed it had is
 * discarded; the body found by Start stays in _rb for later throws.
 */
#include "game/mechanics/magnets/MagnetBall.h"

namespace game {

std::vector<eng::DataIssue> MagnetBall::CheckData() const {
    if (!GetComponent<eng::Rigidbody>()) return {{"", "add the Rigidbody the magnet throws to this object"}};
    return {};
}

void MagnetBall::Start() { _rb = GetComponent<eng::Rigidbody>(); }

void MagnetBall::BallForce(const eng::Vector3& dir) {
    if (!_rb) Start(); // thrown before its first frame
    if (eng::Rigidbody* body = _rb.Get()) body->SetVelocity(dir * _speed);
}

ENG_REFLECT(MagnetBall, eng::Component) { ENG_FIELD(_speed); }

} // namespace game
