#pragma once
// MagnetBall: a ball a Magnet throws: its velocity is replaced by the throw
// vector x _speed.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class MagnetBall : public eng::Component {
    ENG_TYPE(MagnetBall)
public:
    // Designer data
    float _speed = 5.0f;

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations (code)
    void BallForce(const eng::Vector3& dir);

private:
    eng::Ref<eng::Rigidbody> _rb;
};

} // namespace game
