#pragma once
// HitColliderWithActionObject: a collider that stands for a crossbow target
// elsewhere (a boss's body for its aiming point). A bolt hitting it completes
// that target (while canComplete) and sticks in this collider when the
// target holds bolts; the bolt reports no target of its own, so the crossbow
// keeps aiming where it did.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/crossbow/CrossbowHitActionObject.h"
#include "game/mechanics/crossbow/IHitable.h"

namespace game {

class HitColliderWithActionObject : public eng::Component, public IHitable {
    ENG_TYPE(HitColliderWithActionObject)
public:
    // Designer data
    eng::Ref<CrossbowHitActionObject> actionObject;

    // The target is set.
    std::vector<eng::DataIssue> CheckData() const override;

    // IHitable
    void Hit(eng::Transform* hitObj) override;
};

} // namespace game
