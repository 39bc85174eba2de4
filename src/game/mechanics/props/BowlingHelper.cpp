/*
 * Compares the object's local y angle with the current lane's on each Update and, on a match,
 * starts a coroutine that holds the tween for a while. The two share _pause: the coroutine owns
 * it, and Update does nothing while it is set, so one pause cannot start inside another.
 */
#include "game/mechanics/props/BowlingHelper.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"

namespace game {

namespace {
constexpr float PauseTolerance = 1.0f;
constexpr float PauseSeconds = 0.5f;
// A track stopped at the near edge of the band has up to 2 degrees to cross in this second; if it
// turns slower, the same lane pauses it again.
constexpr float NoPauseSeconds = 1.0f;
} // namespace

void BowlingHelper::Start() { _animation = GetComponent<eng::TweenAnimation>(); }

void BowlingHelper::Update() {
    if (_pause) return;
    if (_curIdTrack < 0 || _curIdTrack >= int(_trackNeedRot.size())) return; // no such lane
    const float y = WrapAngle(GetTransform()->GetLocalEulerAngles().y);
    const float lane = _trackNeedRot[size_t(_curIdTrack)].y;
    if (std::fabs(eng::Mathf::DeltaAngle(y, lane)) <= PauseTolerance) StartCoroutine(PauseBowling());
}

std::vector<eng::DataIssue> BowlingHelper::CheckData() const {
    if (GetComponent<eng::TweenAnimation>()) return {};
    return {{"", "add the tween animation that turns the track to this object"}};
}

float BowlingHelper::WrapAngle(float degrees) {
    // 350 becomes -10, and 540 becomes 180, which is kept as it is.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    return a;
}

eng::Routine BowlingHelper::PauseBowling() {
    _pause = true;
    if (_animation) _animation->Pause();
    co_await eng::WaitForSeconds(PauseSeconds);
    if (_animation) _animation->Play();
    co_await eng::WaitForSeconds(NoPauseSeconds);
    _pause = false;
}

ENG_REFLECT(BowlingHelper, eng::Component) {
    ENG_FIELD(_trackNeedRot);
    ENG_FIELD(_curIdTrack);
    ENG_METHOD(SetCurIdTrack);
}

} // namespace game
