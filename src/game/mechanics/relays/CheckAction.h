#pragma once
// CheckAction: counts calls down and raises OnCom once, when the count
// reaches 0; later calls only count further.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class CheckAction : public eng::Component {
    ENG_TYPE(CheckAction)
public:
    // Designer data
    eng::EventList<> OnCom;
    int countActionCom = 0;

    // Operations
    void ComAction();
};

} // namespace game
