#pragma once
// TranslateObj: a thrower. It shows an object with a body at a start point
// and throws it: TranslateAndForce with the impulse start position + the
// start point's forward x 5 (a position plus a direction, as the rooms were
// tuned with), TranslateTarget at 12.5 units a second towards a target, or
// Translate, which only puts it there, held still (kinematic).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class TranslateObj : public eng::Component {
    ENG_TYPE(TranslateObj)
public:
    // Designer data
    eng::Ref<eng::GameObject> _obj; // has a Rigidbody
    eng::Ref<eng::Transform> _startPosition;
    eng::Ref<eng::Transform> _target;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void TranslateAndForce();
    void TranslateTarget();
    void Translate();

private:
    // Shows the object at the start point; false when there is nothing to throw.
    bool PutAtStart();

    static constexpr float TargetSpeed = 5.0f * 2.5f;

    eng::Ref<eng::Rigidbody> _rb;
};

} // namespace game
