#pragma once
// IceBoxRange: an ice box that cools its prop through a trigger volume: while
// it blows, a collider tagged "stateObj" staying in range sends the prop one
// cold impulse per stay (countCall); leaving the range stops the cold and
// allows the next one, whether the box blows or not.

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/fireice/StateBase.h"

namespace game {

class IceBoxRange : public ActionObject {
    ENG_TYPE(IceBoxRange)
public:
    // Designer data
    eng::Ref<StateBase> _stateObj; // the prop it cools
    eng::Ref<eng::GameObject> _Luke;
    eng::Ref<eng::GameObject> _Particles;
    bool isFrost = false;  // the box blows
    int32_t countCall = 1; // cold impulses left before the prop leaves the range

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;
    void OnTriggerStay(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    // Operations
    // Starts blowing; the cold reaches the prop through the range.
    void StartFrost();
    void endFrost();
};

} // namespace game
