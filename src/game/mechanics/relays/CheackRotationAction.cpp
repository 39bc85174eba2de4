#include "game/mechanics/relays/CheackRotationAction.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace game {

namespace {
// Signed angle in degrees from `from` to `to` about `axis`, in (-180, 180], to a thousandth of a
// degree: a tilt of 45.5 set on the lever reads 45.5, not the 45.49999 that float rotations give.
float SignedAngle(const eng::Vector3& from, const eng::Vector3& to, const eng::Vector3& axis) {
    const glm::dvec3 a(from), b(to), n(axis);
    const glm::dvec3 cross = glm::cross(a, b);
    const double sign = glm::dot(n, cross) < 0.0 ? -1.0 : 1.0;
    const double degrees = std::atan2(glm::length(cross), glm::dot(a, b)) * 180.0 / 3.14159265358979323846;
    return float(std::round(sign * degrees * 1000.0) / 1000.0);
}

eng::Transform* Pivot(const eng::Component& c) {
    eng::Transform* t = c.GetTransform();
    return t->GetParent() ? t->GetParent() : t;
}
} // namespace

void CheackRotationAction::Start() { _up = Pivot(*this)->Up(); }

int CheackRotationAction::TiltAngle() const {
    eng::Transform* pivot = Pivot(*this);
    const int angle = eng::Mathf::RoundToInt(SignedAngle(_up, pivot->Up(), pivot->Right()));
    return angle == 180 ? -180 : angle;
}

void CheackRotationAction::Cheack() {
    const int angle = TiltAngle();
    if (float(angle) == trueX)
        OnTrue.Invoke();
    else if (angle == 90 || float(angle) == trueX - 90.0f)
        OnFalse.Invoke();
}

ENG_REFLECT(CheackRotationAction, eng::Component) {
    ENG_FIELD(OnTrue);
    ENG_FIELD(OnFalse);
    ENG_FIELD(trueX);
    ENG_METHOD(Cheack);
}

} // namespace game
