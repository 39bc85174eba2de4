#pragma once
// BeamTrigger: the beam that empties a collector. Every frame in which the
// collector holds something, it starts a routine that removes one object
// 0.1 s later; since the collector takes at most one per 0.05 s, objects go
// about every 0.05 s, and each routine still pending once all are gone
// makes the collector raise OnTrashIsOver once more.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"

namespace game {

class GetObjOnTrigger;

class BeamTrigger : public eng::Component {
    ENG_TYPE(BeamTrigger)
public:
    // Designer data
    eng::Ref<GetObjOnTrigger> getObj;

    static constexpr float Delay = 0.1f;

    // Lifecycle
    void Update() override;

private:
    eng::Routine RemoveLater();
};

} // namespace game
