#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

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
    State s;
    for (const Transform* t = go ? go->GetTransform() : nullptr; t; t = t->GetParent()) {
        bool stop = false;
        t->GetGameObject()->ForEachComponent<CanvasGroup>([&](const CanvasGroup* g) {
            if (!g->IsActiveAndEnabled()) return;
            s.alpha *= Mathf::Clamp01(g->alpha);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        });
        if (stop) break;
    }
    return s;
}

} // namespace eng
