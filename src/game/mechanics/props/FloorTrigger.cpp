#include "game/mechanics/props/FloorTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

namespace {
constexpr const char* BallTag = "ball";
}

void FloorTrigger::OnTriggerEnter(eng::Collider* other) {
    eng::GameObject* ball = other->GetGameObject();
    if (ball->GetTag() != BallTag) return;
    // A pooled ball destroyed here is dropped by the pool, never handed out again.
    eng::Destroy(ball);
}

ENG_REFLECT(FloorTrigger, ActionObject) { ENG_METHOD(SecCanComplite); }

} // namespace game
