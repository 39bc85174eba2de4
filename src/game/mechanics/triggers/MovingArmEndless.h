#pragma once
// MovingArmEndless: a lever that toggles between its start pose and its
// target pose on every release of the hand, carrying the hand along. It
// never completes by itself: each move ends by putting it back into play.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/tween/Tween.h"
#include "game/level/MechTrigger.h"

namespace game {

class MovingArmEndless : public MechTrigger {
    ENG_TYPE(MovingArmEndless)
public:
    enum class MovingType : int32_t { Position = 0, Rotation = 1, Both = 2 };

    // Designer data
    MovingType type = MovingType::Position;
    eng::Vector3 targetPosition{0, 0, 0};   // local
    eng::Vector3 targetRotation{0, 0, 0};   // local Euler angles
    float processTime = 0.0f;               // seconds per move
    eng::EventList<> OnGoStartPos;          // a move back ended
    eng::EventList<> OnGoTargetPos;         // a move out ended
    eng::EventList<> relatedActionOnTarget; // a move out started with a hand attached
    eng::EventList<> relatedActionOnStart;  // a move back started with a hand attached

    // Lifecycle
    void Start() override;

    // Operations
    // Moves out to the target pose; the next release moves it back.
    void MovePlatform();
    // Moves back to the start pose; the next release moves it out.
    void ReturnPlatform();
    // Drops the run-time listeners of both related-action lists (the scene-wired ones stay).
    void RemoveListenersRelatedAction();

private:
    void ListenOnReturn(void (MovingArmEndless::*step)());
    void Move(const eng::Vector3& position, const eng::Vector3& rotation);

    eng::Vector3 _startPosition{0, 0, 0};
    eng::Vector3 _startRotation{0, 0, 0};
    eng::Sequence _targetSequence;
};

} // namespace game
