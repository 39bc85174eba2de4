/*
 * Compares the object of each entering collider with ball and plays FX on a match. Other objects
 * are ignored, and an unset ball or FX makes the trigger do nothing, which CheckData reports.
 */
#include "game/meta/GoalTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"

namespace game {

void GoalTrigger::OnTriggerEnter(eng::Collider* other) {
    if (!other || !ball || other->GetGameObject() != ball.Get()) return;
    if (FX) FX->Play(true);
}

std::vector<eng::DataIssue> GoalTrigger::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!ball) issues.push_back({"ball", "set it to the ball the goal waits for"});
    if (!FX) issues.push_back({"FX", "set it to the effect played for a goal"});
    return issues;
}

ENG_REFLECT(GoalTrigger, eng::Component) {
    ENG_FIELD(ball);
    ENG_FIELD(FX);
}

} // namespace game
