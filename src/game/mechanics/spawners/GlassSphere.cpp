/*
 * Swaps the sphere for its broken copy, hands the held object to the sphere's parent and then
 * requests the sphere's destruction.
 */
#include "game/mechanics/spawners/GlassSphere.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"

namespace game {

void GlassSphere::Breaking() {
    if (GetGameObject()->IsDestroyRequested()) return; // broken already
    eng::Transform* t = GetTransform();
    if (breakingObj) {
        // A template kept hidden in the room still shows its copy.
        eng::GameObject* broken =
            eng::InstantiateTemplate(breakingObj.Get(), t->GetPosition(), eng::Quaternion(1, 0, 0, 0));
        if (broken) broken->SetActive(true);
    }
    // This has to come before the Destroy: a held object that is still a child of the sphere would
    // go with it.
    if (cassate) cassate->GetTransform()->SetParent(t->GetParent(), true);
    eng::Destroy(GetGameObject());
}

ENG_REFLECT(GlassSphere, eng::Component) {
    ENG_FIELD(breakingObj);
    ENG_FIELD(cassate);
    ENG_METHOD(Breaking);
}

} // namespace game
