#pragma once
// Stage: the root of a room template. It tells the level controller the
// room's kind, where the player stands, how long the room is along the
// forward axis and which hand targets are in play, and it offers the actions
// that room designers wire to the events of targets and props.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"
#include "game/level/MechTrigger.h"
#include "game/level/StageInfo.h"
#include "game/level/StageType.h"

namespace game {

class CameraMoveController;
class GameController;

class Stage : public eng::Component {
    ENG_TYPE(Stage)
public:
    // Designer data
    StageType type = StageType::Common;
    eng::Ref<eng::Transform> playerPoint;            // the standpoint; the room's first child when unset
    std::vector<eng::Ref<MechTrigger>> mechTriggers; // the targets in play, by priority
    float stageLength = 0.0f;                        // the next room starts this far behind
    eng::EventList<> OnStageStart;                   // the room became the current room

    // Lifecycle
    // Fills the trigger list from the active triggers set to start with the room.
    void Start() override;
    // A length below 0; no standpoint at all (playerPoint unset and no child).
    std::vector<eng::DataIssue> CheckData() const override;

    // Queries
    // The standpoint (playerPoint, else the first child, else the room itself).
    eng::Transform* GetPlayerPoint() const;
    // The stage template the level controller built this room from, or nullptr.
    const StageInfo* Template() const { return _template.Get(); }

    // Operations (code)
    // Orders mechTriggers by priority, lowest first; drops destroyed entries.
    void Sort();
    void ReturnBlueHand();
    void ReturnRedHand();
    // Set by the level controller when it builds the room.
    void SetTemplate(const StageInfo* info) { _template = info; }

    // Designer actions
    // Both hands go home, the room is complete, the time scale goes back to 1.
    void StageComplete(float delay);
    // The room is lost: after `delay` s of game time every running tween is killed (not completed)
    // and the losing window comes up.
    void Restart(float delay);
    // The elevator's actions: the floor change with its walk delay, or the way to the hub after `delay`.
    void Finish(float delay);
    void ReturnToMeta(float delay);
    // The elevator's ride: the popup manager is asked for its next window at once, the floor signal
    // follows 3 s of game time later; `delay` is not used.
    void OnNextFloor(float delay);
    void ActivateNextStage();
    // Releases and blocks both hands.
    void BlockHands();
    void CameraConcentration(float delay);
    void CameraAddTarget(eng::Transform* target);
    // Adds a camera target that is removed again after `delay` seconds (code only: two arguments).
    void CameraAddTarget(eng::Transform* target, float delay);
    void CameraRemoveTarget(eng::Transform* target);
    void CameraClearAll();
    void CameraShake();
    void SetTimeScale(float timeScale);

private:
    eng::Routine RestartAfter(float delay);
    eng::Routine NextFloorAfter(float seconds);
    GameController* Controller();
    CameraMoveController* Camera();

    eng::Ref<GameController> _gameController;
    eng::Ref<const StageInfo> _template;
};

} // namespace game
