#pragma once
// BombButton: the button that opens the hub's third room. Stepped on, it
// sinks (ButtonDown) and, a second later, the camera looks at the room for
// 3 s while OpenEvent (wired to the room) fires 0.2 s into the look; stepped
// off, it rises again (ButtonUp).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"

namespace eng {
class Transform;
}

namespace game {

class CameraMoveController;

class BombButton : public eng::Component {
    ENG_TYPE(BombButton)
public:
    static constexpr float LookDelay = 1.0f;
    static constexpr float LookSeconds = 3.0f;
    static constexpr float OpenDelay = 0.2f;
    static constexpr float Travel = 0.02f; // how far the button sinks (local y)
    static constexpr float PressSeconds = 0.1f;

    // Designer data
    eng::Ref<CameraMoveController> cameraMoveController;
    eng::Ref<eng::Transform> cameraTarget;
    eng::EventList<> OpenEvent;

    std::vector<eng::DataIssue> CheckData() const override;

    // Wired operations
    void StartOpeningThirdZone();
    void ButtonDown();
    void ButtonUp();

private:
    eng::Routine OpeningRoutine();
};

} // namespace game
