#pragma once
// FireGun: the flame gun that heats one prop: the flame shows, the prop's
// heat flag is set, then the prop gets the impulse.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/fireice/StateBase.h"

namespace game {

class FireGun : public ActionObject {
    ENG_TYPE(FireGun)
public:
    // Designer data
    eng::Ref<StateBase> water;      // the prop it heats
    eng::Ref<eng::GameObject> fire; // the flame

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void StartFire();
    // Logs "Stop Fire" after the impulse.
    void StopFire();
};

} // namespace game
