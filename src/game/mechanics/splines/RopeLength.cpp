/*
 * Lengthens or shortens a rope through its cursor in small fixed steps. ChangeLenght starts the
 * coroutine ChangeTo, which calls the same single-step methods that outside callers can use. Start
 * has to find the rope first; until then the changing methods do nothing.
 */
#include "game/mechanics/splines/RopeLength.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/DataCheck.h"
#include "engine/routine/Waits.h"

namespace game {

std::vector<eng::DataIssue> RopeLength::CheckData() const {
    if (!GetComponent<eng::Rope>()) return {{"", "add the Rope whose length changes to this object"}};
    return {};
}

void RopeLength::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    _rope = GetComponent<eng::Rope>();
    _cursor = GetComponent<eng::RopeCursor>();
    // SetLength reaches the rope only through the cursor, so one is added when the object has
    // none.
    if (!_cursor) _cursor = GetGameObject()->AddComponent<eng::RopeCursor>();
}

float RopeLength::Lenght() const {
    const eng::Rope* rope = _rope.Get();
    return rope ? rope->RestLength() : 0.0f;
}

void RopeLength::ChangeLengthPlus() {
    if (!_rope) return; // no rope
    // The limit is tested before the step, so the last step may end past it: at speed 1 and a
    // physics step of 0.02, a length of 4.99 under a limit of 5 becomes 5.01.
    if (Lenght() < maxLength) SetLength(Lenght() + speed * eng::Time::fixedDeltaTime());
}

void RopeLength::ChangeLengthMinus() {
    if (!_rope) return; // no rope
    if (Lenght() > minLength) SetLength(Lenght() - speed * eng::Time::fixedDeltaTime());
}

void RopeLength::ChangeLenght(float value) {
    if (!_rope) return; // no rope
    // A new goal does not end the earlier ones; call StopChanging first to replace them.
    StartCoroutine(ChangeTo(value));
}

void RopeLength::StopChanging() { StopAllCoroutines(); }

eng::Routine RopeLength::ChangeTo(float value) {
    // The direction is fixed here, so a step past the goal ends the routine instead of turning
    // back. From 5.48 to 11 the difference is -5.52, and the rope lengthens until less than 0.01
    // is left.
    const float difference = Lenght() - value;
    while (true) {
        co_await eng::NextFrame{};
        if (difference < 0.0f && value - Lenght() >= Tolerance)
            ChangeLengthPlus();
        else if (difference > 0.0f && Lenght() - value >= Tolerance)
            ChangeLengthMinus();
        else
            co_return;
    }
}

void RopeLength::SetLength(float length) {
    if (eng::RopeCursor* cursor = _cursor.Get()) cursor->ChangeLength(length);
}

ENG_REFLECT(RopeLength, eng::Component) {
    ENG_FIELD(minLength);
    ENG_FIELD(maxLength);
    ENG_FIELD(speed);
    ENG_METHOD(SetSpeed);
    ENG_METHOD(ChangeLengthPlus);
    ENG_METHOD(ChangeLengthMinus);
    ENG_METHOD(ChangeLenght);
    ENG_METHOD(StopChanging);
}

} // namespace game
