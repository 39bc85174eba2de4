#pragma once
// ComplexBoxAction: a turntable box with several faces, one active at a
// time. Each hand connection on the control trigger (when OnHandConnect is
// set) turns the platform on to the next face in 0.8 s, the trigger
// force-blocked meanwhile. OpenBox takes the trigger out of play and opens
// every face; CloseBox brings it back and closes them. OnOpenBox is raised
// whenever the first face finishes opening.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace eng {
class TweenAnimation;
}

namespace game {

class MechTrigger;

class ComplexBoxAction : public eng::Component {
    ENG_TYPE(ComplexBoxAction)
public:
    // One face of the box.
    struct SideBox : eng::Record {
        ENG_TYPE(SideBox)
    public:
        eng::EventList<> OnEnable;         // the face became the active one
        eng::EventList<> OnDisabled;       // the face stops being the active one
        float targetYRotate = 0.0f;        // the platform's local y angle that shows this face
        eng::Ref<eng::TweenAnimation> obj; // the face's opening animation (optional)
    };

    // Designer data
    eng::Ref<MechTrigger> _controlTrigger;
    bool OnHandConnect = true; // a hand connecting to the control trigger turns the box
    eng::Ref<eng::Transform> _rotatePlatform;
    std::vector<SideBox> _sideBoxes;
    eng::EventList<> OnOpenBox;
    eng::EventList<> OnCloseBox;

    // Lifecycle
    // Hooks the turn to the trigger, enables the first face and routes its opening's end to OnOpenBox.
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Turns to the next face.
    void Rotate();
    void OpenBox();
    void CloseBox();

    // State
    int32_t CurSideBoxId() const { return _curSideBoxId; }

private:
    void RouteFirstFaceOpened();

    int32_t _curSideBoxId = 0;
};

} // namespace game
