#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

void Collect(Transform* t, std::vector<LayoutGroup*>& groups, std::vector<RectTransform*>& rects) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveInHierarchy()) return;
    for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
        if (g->IsActiveAndEnabled()) groups.push_back(g);
    if (auto* rt = go->GetComponent<RectTransform>()) rects.push_back(rt);
    for (Transform* c : t->Children())
        Collect(c, groups, rects);
}

} // namespace

void LayoutRebuilder::RunGroups(Transform* root) {
    if (!root) return;
    std::vector<LayoutGroup*> groups;
    std::vector<RectTransform*> rects;
    Collect(root, groups, rects);
    if (groups.empty()) return;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        (*it)->CalculateLayoutInputHorizontal();
    for (LayoutGroup* g : groups)
        g->SetLayoutHorizontal();
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        (*it)->CalculateLayoutInputVertical();
    for (LayoutGroup* g : groups)
        g->SetLayoutVertical();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    RunGroups(root->GetTransform());
    std::vector<LayoutGroup*> groups;
    std::vector<RectTransform*> rects;
    Collect(root->GetTransform(), groups, rects);
    root->ForceUpdateRectTransforms();
    for (RectTransform* r : rects)
        r->SyncLocalPosition();
}

} // namespace eng
