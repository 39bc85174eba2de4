/*
 * Redirects steerable objects entering the volume: each accepted one gets this helper's point,
 * then one push towards it.
 */
#include "game/mechanics/magnets/AimTriggerHelper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

std::vector<eng::DataIssue> AimTriggerHelper::CheckData() const {
    if (!_pontTarget) return {{"_pontTarget", "set it to the point flying objects are steered at"}};
    return {};
}

void AimTriggerHelper::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    aimTarget = other->GetGameObject()->GetComponent<AimTarget>();
    AimTarget* target = aimTarget.Get();
    if (!target || (countAim < 0 && !isLoop)) return; // not steerable, or no aims left
    // Lowered in loop mode too, where the test ignores it. Objects without an AimTarget cost
    // nothing.
    countAim -= 1;
    // Must come before StartAimTarget, which reads the point to find its direction.
    target->SetTarget(_pontTarget.Get());
    target->StartAimTarget(_speed);
}

ENG_REFLECT(AimTriggerHelper, eng::Component) {
    ENG_FIELD(isLoop);
    ENG_FIELD(_pontTarget);
    ENG_FIELD(_speed);
    ENG_FIELD(countAim);
}

} // namespace game
