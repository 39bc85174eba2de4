#pragma once
// HookHelper: a hook thrown at the boss. Armed (SetHasHooked true), its first
// collision with a body on a layer of targetLayer hits the boss above that
// body and fixes the hook to it with a joint; then it is disarmed until armed
// again, so one throw hits once and adds one joint.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class HookHelper : public eng::Component {
    ENG_TYPE(HookHelper)
public:
    // Designer data
    int targetLayer = 0; // layer mask of the boss's bodies

    // Lifecycle
    void OnCollisionEnter(const eng::Collision& collision) override;

    // Operations
    void SetHasHooked(bool armed) { _hasHooked = armed; }
    bool HasHooked() const { return _hasHooked; }

private:
    bool _hasHooked = false; // armed
};

} // namespace game
