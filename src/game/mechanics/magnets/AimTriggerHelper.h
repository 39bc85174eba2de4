#pragma once
// AimTriggerHelper: a volume that steers flying AimTargets at a point. The
// count is tested before it is lowered: countAim 1 steers the first two that
// enter, 0 the first, -1 none; with isLoop it steers every one.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/magnets/AimTarget.h"

namespace game {

class AimTriggerHelper : public eng::Component {
    ENG_TYPE(AimTriggerHelper)
public:
    // Designer data
    bool isLoop = false;
    eng::Ref<eng::Transform> _pontTarget;
    float _speed = 1.5f;
    int countAim = 1;

    // Lifecycle
    void OnTriggerEnter(eng::Collider* other) override;
    std::vector<eng::DataIssue> CheckData() const override;

private:
    eng::Ref<AimTarget> aimTarget; // the last that entered
};

} // namespace game
