/*
 * Each frame the local y angle is folded into a signed range and compared with the entry that _id
 * picks; an index outside the list skips the frame.
 */
#include "game/mechanics/rotators/RotateCheck.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace game {

namespace {

constexpr float Tolerance = 0.7f;

// An angle in (-180, 180].
float Signed(float degrees) {
    const float r = std::fmod(degrees, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

} // namespace

void RotateCheck::Update() {
    if (_id < 0 || size_t(_id) >= _rotateCheck.size()) return; // no entry to compare with
    const float y = Signed(GetTransform()->GetLocalEulerAngles().y);
    // The wanted y is used as written, without folding, so entries belong in the signed range: an
    // angle of 270 reads as -90 and matches an entry of -90, not one of 270.
    if (std::fabs(y - _rotateCheck[size_t(_id)].y) <= Tolerance) OnTrueRotate.Invoke();
}

ENG_REFLECT(RotateCheck, eng::Component) {
    ENG_FIELD(OnTrueRotate);
    ENG_FIELD(_rotateCheck);
    ENG_FIELD(_id);
    ENG_METHOD(SetId);
}

} // namespace game
