#pragma once
// SkipRewardButton: offers to skip the room for a rewarded video. When a room
// starts (except room 4, and room 0 of the very first level) it waits, frame
// by frame, for a video to be ready and then shows itself (tween forward),
// also when none was ready at the start. A finished room or a bonus level
// hides it and cancels the wait. The click is the level controller's
// rewarded skip.

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "game/ui/baseBtnClickHelper.h"

namespace eng {
class TweenAnimation;
}

namespace game {

class GameController;
class MetaGameManager;

class SkipRewardButton : public baseBtnClickHelper {
    ENG_TYPE(SkipRewardButton)
public:
    static constexpr int NoSkipRoom = 4;

    // Designer data
    eng::Ref<GameController> gameController;
    eng::Ref<eng::TweenAnimation> tween; // forward shows the button, backwards hides it
    float activateDelay = 0.0f;          // not read

    // Lifecycle
    void OnInjected() override;
    void OnRelease() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Level controller events
    void RoomStart(int room);
    void Hide();

    // State
    bool IsWaiting() const { return _waiting; }

protected:
    void _on_click() override;

private:
    eng::Routine WaitForVideo();

    MetaGameManager* _metaGameManager = nullptr;
    eng::Coroutine _wait;
    bool _waiting = false;
    eng::Ref<GameController> _subscribed;
    eng::Event<int>::Token _roomStart = 0, _roomFinish = 0;
    eng::Event<>::Token _bonusStart = 0;
};

} // namespace game
