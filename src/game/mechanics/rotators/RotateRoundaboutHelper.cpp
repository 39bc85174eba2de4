/*
 * RotateClosest reads the local y angle, lets Closest choose an entry and tweens to it. Start only
 * reports an empty list and stops nothing, so RotateClosest tests for it again.
 */
#include "game/mechanics/rotators/RotateRoundaboutHelper.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/tween/TransformTweens.h"

namespace game {

namespace {

constexpr float SnapSeconds = 0.5f;

// Degrees between two angles the short way round the circle.
float CircleDistance(float a, float b) {
    // fmod drops full turns, so 360 - d cannot go negative. For 350 and 20, d is 330 and the
    // shorter way is 360 - 330 = 30.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(d, 360.0f - d);
}

} // namespace

void RotateRoundaboutHelper::Start() { eng::ReportDataIssues(*this); }

std::vector<eng::DataIssue> RotateRoundaboutHelper::CheckData() const {
    if (!_checkRotY.empty()) return {};
    return {{"_checkRotY", "list the y angles the carousel snaps to"}};
}

int RotateRoundaboutHelper::Closest(float angle) const {
    // front() needs at least one entry; RotateClosest checks this beforehand, and a direct caller
    // has to do the same.
    int best = int(_checkRotY.front());
    float bestDistance = CircleDistance(angle, float(best));
    for (float entry : _checkRotY) {
        // The fraction is cut before measuring, so the distance is to the angle that will be
        // turned to: 145.9 counts as 145.
        const int candidate = int(entry);
        const float distance = CircleDistance(angle, float(candidate));
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

void RotateRoundaboutHelper::RotateClosest() {
    if (_checkRotY.empty()) return; // bad designer data: reported at start
    eng::Transform* t = GetTransform();
    const int best = Closest(t->GetLocalEulerAngles().y);
    eng::Tweens::LocalRotate(t, {0, float(best), 0}, SnapSeconds, eng::RotateMode::Fast)
        .SetEase(eng::Ease::Linear);
}

ENG_REFLECT(RotateRoundaboutHelper, eng::Component) {
    ENG_FIELD(_checkRotY);
    ENG_METHOD(RotateClosest);
}

} // namespace game
