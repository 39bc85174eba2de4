/*
 * StartTimer only arms the countdown and leaves `time` as it is; FixedUpdate then spends `time`
 * step by step and disarms the timer at the end.
 */
#include "game/mechanics/relays/Timer.h"

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

void Timer::Start() { time = _startTime; }

void Timer::SetTimer(float timer) { _startTime = time = timer; }

void Timer::StartTimer() {
    timerStart = true;
    Show(_startTime);
}

void Timer::RestartTimer() {
    time = _startTime;
    Show(time);
    StartTimer();
}

void Timer::FixedUpdate() {
    if (!timerStart) return;
    // The step that takes the time to 0 or below still returns here, so the end comes one step
    // later: 0.03 left with steps of 0.02 gives 0.01, then -0.01, and the third step raises the
    // event.
    if (time > 0.0f) {
        time -= eng::Time::fixedDeltaTime();
        Show(time);
        return;
    }
    time = 0.0f;
    Show(0.0f);
    // Cleared before the raise, so a handler that calls RestartTimer leaves the timer running.
    timerStart = false;
    OnTimerIsOver.Invoke();
}

void Timer::Show(float seconds) {
    if (eng::Text* label = textTime.Get()) label->SetText(std::to_string(eng::Mathf::RoundToInt(seconds)));
}

ENG_REFLECT(Timer, eng::Component) {
    ENG_FIELD(OnTimerIsOver);
    ENG_FIELD(_startTime);
    ENG_FIELD(textTime);
    ENG_METHOD(SetTimer);
    ENG_METHOD(StartTimer);
    ENG_METHOD(RestartTimer);
}

} // namespace game
