#pragma once
// MagnetCollisionActivate: a gate. A prop of the completion contract may
// complete only while waitedTarget is inside this volume.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

class MagnetCollisionActivate : public eng::Component {
    ENG_TYPE(MagnetCollisionActivate)
public:
    // Designer data
    eng::Ref<eng::GameObject> waitedTarget;
    eng::Ref<ActionObject> actionObj;

    // Lifecycle
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    std::vector<eng::DataIssue> CheckData() const override;

private:
    void Gate(const eng::Collider* other, bool open);
};

} // namespace game
