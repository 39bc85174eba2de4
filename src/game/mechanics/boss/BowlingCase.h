#pragma once
// BowlingCase: the ball launcher of the bowling boss room. SpawnBall lays a
// fresh ball in the case (the old one vanishes with an effect); StartBall
// rolls it out along the case's back; with autoRespawnDelay above 0 the next
// ball comes by itself that long after.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class BowlingCase : public eng::Component {
    ENG_TYPE(BowlingCase)
public:
    static constexpr float EffectLife = 2.0f; // seconds the vanish effect stays
    static constexpr float SettleZ = -0.7f;   // local z the new ball rolls to in the case
    static constexpr float SettleTime = 1.0f;

    // Designer data
    eng::EventList<> OnSpawnBall;
    eng::EventList<> OnStartBall;
    eng::Ref<eng::GameObject> _bowlingBall;
    eng::Ref<eng::Object>
        _destroyBall; // effect where an old ball vanishes (prefab or live object); none: no effect
    eng::Ref<eng::Rigidbody> _rbBall;
    eng::Ref<eng::Transform> _startPos;
    float ballForce = 5.5f;
    float autoRespawnDelay = -1.0f; // 0 or less: no automatic ball

    // The ball, its body and its start point are set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void SpawnBall();
    void StartBall();
    bool IsBall() const { return _isBall; }

private:
    bool _isBall = false;
};

} // namespace game
