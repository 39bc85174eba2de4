/*
 * Folds the enabled groups from an object up to the top of the hierarchy into one alpha and two
 * flags. Collect gathers the groups nearest first and Evaluate combines them, so a caller can keep
 * the chain and repeat only the second step. Alpha and flags are read through the stored pointers
 * at that moment, so changes to them show without collecting again.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

ENG_REFLECT(CanvasGroup, eng::Component) {
    ENG_FIELD(alpha);
    ENG_FIELD(interactable);
    ENG_FIELD(blocksRaycasts);
    ENG_FIELD(ignoreParentGroups);
    ENG_METHOD(SetAlpha);
    ENG_METHOD(SetInteractable);
    ENG_METHOD(SetBlocksRaycasts);
}

CanvasGroup::State CanvasGroup::Evaluate(const GameObject* go) {
    Chain chain;
    Collect(go, chain);
    return Evaluate(chain);
}

void CanvasGroup::Collect(const GameObject* go, Chain& out) {
    out.groups.clear();
    out.objectEnds.clear();
    out.serial = go ? go->GetWorld()->StructureSerial() : 0;
    for (const Transform* t = go ? go->GetTransform() : nullptr; t; t = t->GetParent()) {
        const size_t before = out.groups.size();
        t->GetGameObject()->ForEachComponent<CanvasGroup>([&](const CanvasGroup* g) {
            if (g->IsActiveAndEnabled()) out.groups.push_back(g);
        });
        // Objects without an enabled group add no end: two groups on the object and one on its
        // grandparent give ends 2 and 3.
        if (out.groups.size() != before) out.objectEnds.push_back(uint32_t(out.groups.size()));
    }
}

CanvasGroup::State CanvasGroup::Evaluate(const Chain& chain) {
    State s;
    size_t i = 0;
    for (uint32_t end : chain.objectEnds) {
        bool stop = false;
        for (; i < end; ++i) {
            const CanvasGroup* g = chain.groups[i];
            // Clamped before multiplying, so a group at 2 cannot brighten one at 0.5.
            s.alpha *= Mathf::Clamp01(g->alpha);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // A group that ignores the ones above ends the chain after its own object's groups.
        if (stop) break;
    }
    return s;
}

} // namespace eng
