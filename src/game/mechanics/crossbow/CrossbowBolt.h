#pragma once
// CrossbowBolt: a bolt, a Bullet body shot by the crossbow. Its first
// collision after a shot counts: it frees its hand target (the hand may pull
// it out), hits an IHitable or completes a target, reports the target it hit
// through OnHit (or none) and sticks unless the target lets it fall. Later
// collisions are ignored until it is back on the crossbow.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/Pickup.h"
#include "game/mechanics/crossbow/ActionHitType.h"

namespace game {

class CrossbowHitActionObject;

class CrossbowBolt : public eng::Component {
    ENG_TYPE(CrossbowBolt)
public:
    // Designer data
    eng::Ref<eng::Rigidbody> rb;           // the bolt's body; its own when unset
    eng::Vector3 gravityForceAdd{0, 0, 0}; // extra acceleration every physics step
    eng::Ref<Pickup> pickup;               // the hand target on the bolt; may be absent
    ActionHitType actionHitType = ActionHitType::ActionOnHandReturn;

    // The target a counted collision hit, or none.
    eng::Event<CrossbowHitActionObject*> OnHit;

    // Lifecycle
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    // Operations
    // Back on the crossbow: its hand target is in play but blocked, and its next collision counts.
    void OnReturnToCrossbow();
    void SetActionHitType(ActionHitType type) { actionHitType = type; }

    eng::Rigidbody* Body() const { return rb.Get(); }
    bool CanDamage() const { return _canDamage; }

private:
    void Stick(eng::Transform* to);

    bool _canDamage = true;
};

} // namespace game
