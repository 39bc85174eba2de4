#pragma once
// PlayerController: the player rig. It holds the blue and the red hand,
// receives the four control calls (press and release of each hand's
// control), walks the player between standpoints with a head bob and shakes
// the camera pivot.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class CameraMoveController;
class GameController;
class Hand;

class PlayerController : public eng::Component {
    ENG_TYPE(PlayerController)
public:
    // Head height at rest, above the rig.
    static constexpr float HeadHeight = 1.85f;

    // Designer data
    eng::Ref<CameraMoveController> cameraMoveController;
    eng::Ref<GameController> gameController;
    float cameraSmooth = 0.5f;     // camera smoothing while standing, seconds
    float handSpeed = 0.0f;        // metres per second, out and back
    float moveSpeed = 0.0f;        // walking speed, metres per second
    eng::Ref<eng::Transform> head; // bobs while walking
    float headMovingAmplitude = 0.0f;
    eng::Ref<Hand> blueHand; // replaced on a skin change
    eng::Ref<Hand> redHand;
    eng::EventList<> CompleteMove; // a walk ended or was stopped
    bool canControlHandAtMoving = false;

    // Lifecycle
    void Start() override;
    // Both hands, the level controller and speeds above 0.
    std::vector<eng::DataIssue> CheckData() const override;

    // Controls (ignored when the rig's data is bad)
    void DownBlueHand();
    void UpBlueHand();
    void DownRedHand();
    void UpRedHand();

    // Walking
    // Walks the rig to targetPos after `delay` seconds; moveDuration 0 takes the time from moveSpeed.
    void MoveToNextPoint(const eng::Vector3& targetPos, float delay, std::function<void()> onMoveComplete,
                         float moveDuration = 0.0f);
    // Ends a walk at once, without its completion callback.
    void StopMove();
    bool IsMoving() const { return isMoving; }
    float CurrMoveDuration() const { return _currMoveDuration; }

    // Effects
    void CameraShake();

    bool isMoving = false;

private:
    void OnWalkEnd();
    void EndWalk();
    void SetCameraSmooth(float seconds);

    float _currMoveDuration = 0.0f;
    eng::Ref<eng::Transform> _cameraPivot;
    std::function<void()> _onMoveComplete;
    eng::DataVerdict _data;
};

} // namespace game
