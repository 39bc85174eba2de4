#pragma once
// Timer: a countdown in physics steps. Started, it takes a step's length off
// its time every physics step and shows the time left on its label as a whole
// number (halves to the even neighbour); at 0 the label reads "0" and
// OnTimerIsOver fires once. Without a label it counts all the same.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace eng {
class Text;
}

namespace game {

class Timer : public eng::Component {
    ENG_TYPE(Timer)
public:
    // Designer data
    eng::EventList<> OnTimerIsOver;
    float _startTime = 0.0f; // seconds
    eng::Ref<eng::Text> textTime;

    // Lifecycle
    void Start() override;
    void FixedUpdate() override;

    // Properties
    float TimeLeft() const { return time; }
    bool IsRunning() const { return timerStart; }

    // Operations
    // Sets the start time and the time left.
    void SetTimer(float timer);
    // Counts down from the time left (the label first shows the start time).
    void StartTimer();
    // Counts down again from the start time.
    void RestartTimer();

private:
    void Show(float seconds);

    float time = 0.0f;
    bool timerStart = false;
};

} // namespace game
