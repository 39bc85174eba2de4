#pragma once
// GoalTrigger: the hub's goal; its effect plays whenever the ball goes in.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Collider;
class GameObject;
class ParticleSystem;
} // namespace eng

namespace game {

class GoalTrigger : public eng::Component {
    ENG_TYPE(GoalTrigger)
public:
    // Designer data
    eng::Ref<eng::GameObject> ball;
    eng::Ref<eng::ParticleSystem> FX;

    void OnTriggerEnter(eng::Collider* other) override;
    std::vector<eng::DataIssue> CheckData() const override;
};

} // namespace game
