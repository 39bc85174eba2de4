/*
 * Entries into the trigger fill _kinematicBoxes and ReleaseBoxes empties it; a body stays listed
 * from its catch to the next release, so a second entry in between changes nothing.
 */
#include "game/mechanics/spawners/BoxTriggerKinematic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void BoxTriggerKinematic::OnTriggerEnter(eng::Collider* other) {
    eng::GameObject* go = other->GetGameObject();
    if (!compareWithTag.empty() && !go->CompareTag(compareWithTag)) return;
    auto* body = go->GetComponent<eng::Rigidbody>();
    if (!body) return;
    if (std::find(_kinematicBoxes.begin(), _kinematicBoxes.end(), eng::Ref<eng::Rigidbody>(body)) !=
        _kinematicBoxes.end())
        return; // caught already
    body->isKinematic = true;
    go->GetTransform()->SetParent(GetTransform(), true);
    _kinematicBoxes.emplace_back(body);
}

void BoxTriggerKinematic::ReleaseBoxes() {
    for (const auto& ref : _kinematicBoxes) {
        eng::Rigidbody* body = ref.Get();
        // A box destroyed while it was held leaves an empty ref, which is skipped here and dropped
        // by the clear below.
        if (!body) continue;
        body->isKinematic = false;
        // When compareWithTag is set, say to "Box", the new tag fails the test in OnTriggerEnter,
        // so a released box stays free.
        body->GetGameObject()->SetTag("Untagged");
        body->GetTransform()->SetParent(nullptr, true);
    }
    _kinematicBoxes.clear();
}

ENG_REFLECT(BoxTriggerKinematic, eng::Component) {
    ENG_FIELD(compareWithTag);
    ENG_METHOD(ReleaseBoxes);
}

} // namespace game
