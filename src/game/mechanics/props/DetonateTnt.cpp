/*
 * Runs a blast as one fixed sequence: shake, effect, respawn, destruction. The effect and the new
 * charge are separate objects, so both outlast this one. The controller, the effect and the
 * respawn point may each be missing, and then just that part is skipped.
 */
#include "game/mechanics/props/DetonateTnt.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/level/GameController.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
constexpr float ExplosionSeconds = 10.0f;
}

void DetonateTnt::Start() { _gameController = GetComponentInParent<GameController>(true); }

std::vector<eng::DataIssue> DetonateTnt::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (isRespawn && !startPos)
        issues.push_back({"startPos", "set it to the point where the charge comes back, or clear isRespawn"});
    return issues;
}

void DetonateTnt::DestructIteration() {
    if (GameController* gc = _gameController.Get(); gc && gc->player) gc->player->CameraShake();
    eng::Transform* self = GetTransform();
    if (eng::ParticleSystem* fx = explose.Get()) {
        // Placed at the charge but turned like the template, so the effect keeps its authored
        // direction.
        eng::GameObject* blast =
            eng::Instantiate(fx->GetGameObject(), self->GetPosition(), fx->GetTransform()->GetRotation());
        if (blast) {
            // The copy is switched on explicitly, so the template itself can stay inactive in the
            // scene.
            blast->SetActive(true);
            eng::Destroy(blast, ExplosionSeconds);
        }
    }
    // Ends the tweens on this transform before its object goes, so none is left moving a destroyed
    // target.
    eng::Tweens::Kill(self);
    // The copy is made while this object still exists, since it serves as its own template.
    if (isRespawn && startPos)
        eng::Instantiate(GetGameObject(), startPos->GetPosition(), eng::Quat::identity, startPos.Get());
    // A pooled copy destroyed here is dropped by the pool, never handed out again.
    eng::Destroy(GetGameObject());
}

ENG_REFLECT(DetonateTnt, eng::Component) {
    ENG_FIELD(explose);
    ENG_FIELD(isRespawn);
    ENG_FIELD(startPos);
    ENG_METHOD(DestructIteration);
}

} // namespace game
