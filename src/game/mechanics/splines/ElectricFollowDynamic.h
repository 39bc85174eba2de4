#pragma once
// ElectricFollowDynamic: a spark that runs along a chain of points (world
// positions, read as it goes, so the points may move) in moveTime seconds,
// shown while it runs; OnComplete fires at the end. A moveTime of 0 arrives
// in one frame.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"

namespace game {

class ElectricFollowDynamic : public eng::Component {
    ENG_TYPE(ElectricFollowDynamic)
public:
    // Designer data
    eng::Ref<eng::GameObject> follower;
    std::vector<eng::Ref<eng::Transform>> followTransformPoints; // the path, at least two
    float moveTime = 0.0f;                                       // seconds for the whole path
    eng::EventList<> OnComplete;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Starts a run (a run going on starts over).
    void StartMove();
    // Where the spark is at the share t of the path (0 to 1).
    eng::Vector3 PositionAt(float t) const;

private:
    eng::Routine Run();

    eng::Coroutine _run;
    bool _checked = false;
    bool _idle = false; // bad designer data
};

} // namespace game
