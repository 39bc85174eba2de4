#pragma once
// IceBox: the ice box that cools one prop: the prop's cold flag is set, the
// cold effect shows, the hatch swings open, then the prop gets the impulse.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/fireice/StateBase.h"

namespace game {

class IceBox : public ActionObject {
    ENG_TYPE(IceBox)
public:
    // Designer data
    eng::Ref<StateBase> water;           // the prop it cools
    eng::Ref<eng::GameObject> Luke;      // the hatch
    eng::Ref<eng::GameObject> Particles; // the cold effect

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void StartFrost();
    // Logs "Stop Frost" after the impulse.
    void endFrost();
    // Cools another prop from now on.
    void SetWater(StateBase* newWater) { water = newWater; }
};

// The hatch of an ice box swinging open (0.1 s) or shut (0.5 s), with an out-bounce.
void SwingHatch(eng::GameObject* hatch, bool open);

} // namespace game
