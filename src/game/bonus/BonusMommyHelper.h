#pragma once
// BonusMommyHelper: a bonus-stage prop whose lift leaves it for its
// grandparent when it starts (so the lift keeps its place while the prop
// moves), and whose Win raises OnWin.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class BonusMommyHelper : public eng::Component {
    ENG_TYPE(BonusMommyHelper)
public:
    eng::EventList<> OnWin;
    eng::Ref<eng::Transform> lift;

    void Start() override;
    void Win() { OnWin.Invoke(); }
};

} // namespace game
