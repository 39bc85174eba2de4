#pragma once
// Door: slides and/or swings between its closed pose (startPosition,
// startRotation) and its open pose (targetPosition, targetRotation), local
// values, in `speed` seconds. A motion blocks further calls until it ends.
// A call in the state the door is already in plays the motion again and
// raises OnMove only.
//   Open:  OnMove ... (was closed) OnIsOpen
//   Close: OnMove, (was open) OnIsCloseAndDontWaitAnim ... OnIsClose

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/tween/Tween.h"

namespace game {

class Door : public eng::Component {
    ENG_TYPE(Door)
public:
    enum class MovingType : int32_t { Position = 0, Rotation = 1, Both = 2 };

    // Designer data
    bool isOpen = false;
    eng::EventList<> OnIsOpen;
    eng::EventList<> OnIsClose;
    eng::EventList<> OnIsCloseAndDontWaitAnim;
    eng::EventList<> OnMove;
    eng::Vector3 targetPosition{0, 0, 0}; // open
    eng::Vector3 targetRotation{0, 0, 0}; // open, local Euler angles
    MovingType type = MovingType::Position;
    eng::Vector3 startPosition{0, 0, 0}; // closed
    eng::Vector3 startRotation{0, 0, 0}; // closed, local Euler angles
    float speed = 1.5f;                  // seconds per motion

    // Operations (ignored while a motion runs or the door is stopped)
    void Open();
    void Close();
    // While true the door ignores Open and Close.
    void Stopper(bool value) { _stopper = value; }

    // State
    bool IsAnimStart() const { return isAnimStart; }

private:
    // Stops the previous motion and starts one to the pose; OnMove is raised.
    eng::Sequence Move(const eng::Vector3& position, const eng::Vector3& rotation);

    eng::Sequence _sequence;
    bool _stopper = false;
    bool isAnimStart = false;
};

} // namespace game
