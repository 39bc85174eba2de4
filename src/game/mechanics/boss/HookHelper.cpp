#include "game/mechanics/boss/HookHelper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "game/mechanics/boss/MonsterController.h"

namespace game {

void HookHelper::OnCollisionEnter(const eng::Collision& collision) {
    if (!_hasHooked) return; // not thrown
    eng::GameObject* other = collision.GetGameObject();
    if (!other || !eng::Physics::LayerInMask(other->GetLayer(), targetLayer)) return; // not the boss
    auto* boss = other->GetComponentInParent<MonsterController>();
    if (!boss) return; // a body of no boss
    // Disarmed before the hit, so the contacts that follow add neither hits nor joints.
    _hasHooked = false;
    boss->OnHit(MonsterController::HitStunSeconds);
    auto* joint = GetGameObject()->AddComponent<eng::FixedJoint>();
    joint->SetConnectedBody(collision.rigidbody);
}

ENG_REFLECT(HookHelper, eng::Component) {
    ENG_FIELD(targetLayer);
    ENG_METHOD(SetHasHooked);
}

} // namespace game
