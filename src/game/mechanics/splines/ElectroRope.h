#pragma once
// ElectroRope: a current that runs along a wire without end: it starts its
// FollowSpline's run and starts it again each time it finishes. The wiring
// can also hook Addcall to the run's end, and take back every listener that
// code hooked there (RemoveAllLis; those wired in the scene stay).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/splines/FollowSpline.h"

namespace game {

class ElectroRope : public eng::Component {
    ENG_TYPE(ElectroRope)
public:
    // Designer data
    eng::Ref<FollowSpline> follow;
    eng::EventList<> Addcall;
    bool _isLoop = true;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void RemoveAllLis();
    void AddLis();
};

} // namespace game
