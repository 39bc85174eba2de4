#pragma once
// AimTarget: a flying body that can be steered: StartAimTarget adds to its
// velocity the unit vector towards its point times a speed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class AimTarget : public eng::Component {
    ENG_TYPE(AimTarget)
public:
    // Designer data
    eng::Ref<eng::Transform> _pointTarget;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    eng::Transform* PointTarget() const { return _pointTarget.Get(); }

    // Operations
    void SetTarget(eng::Transform* target) { _pointTarget = target; }
    void StartAimTarget(float speed);

private:
    eng::Ref<eng::Rigidbody> _rb;
};

} // namespace game
