#pragma once
// ShowSkipBtn: shows a skip button once the countdown of the Timer on the
// same object is over and a rewarded video can be shown; it waits, frame by
// frame, for the video however long that takes. What the button does is the
// level interface's.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"

namespace game {

class AdManager;
class Timer;

class ShowSkipBtn : public eng::Component {
    ENG_TYPE(ShowSkipBtn)
public:
    // Designer data
    eng::Ref<eng::GameObject> _skipBtn;

    // Lifecycle
    void Start() override;
    // The button is set and a Timer sits on the same object.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Starts the wait for a rewarded video, then shows the button (the countdown's end).
    void ShowBtn();

private:
    eng::Routine WaitForVideo();

    eng::Ref<Timer> _timer;
    eng::Ref<AdManager> _adManager;
    eng::Coroutine _wait;
};

} // namespace game
