/*
 * Runs layout groups in four passes over one list. Collect lists a parent before its children, so
 * walking backwards sizes children first and walking forwards places parents first. The immediate
 * rebuild runs these passes, then gathers the rect transforms and brings their positions up to
 * date.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// The active layout groups under t, and when asked the rect transforms; runs every frame, so it looks at
// each component once.
void Collect(Transform* t, std::vector<LayoutGroup*>& groups, std::vector<RectTransform*>* rects) {
    GameObject* go = t->GetGameObject();
    // An inactive object ends the walk here, so nothing below it is collected.
    if (!go->ActiveInHierarchy()) return;
    bool rectFound = false;
    for (const auto& owned : go->Components()) {
        auto [g, rt] = component_detail::CastAll<LayoutGroup, RectTransform>(owned.get());
        if (g) {
            // A disabled group is left out, but its children are still visited.
            if (g->IsActiveAndEnabled()) groups.push_back(g);
        } else if (rects && !rectFound && rt) {
            rects->push_back(rt), rectFound = true;
        }
    }
    for (Transform* c : t->Children())
        Collect(c, groups, rects);
}

} // namespace

void LayoutRebuilder::RunGroups(Transform* root) {
    if (!root) return;
    std::vector<LayoutGroup*> groups;
    Collect(root, groups, nullptr);
    RunGroups(groups);
}

// Appends without clearing, so the caller empties a reused list. It holds raw pointers and must be
// collected again when groups are added, removed, enabled or disabled.
void LayoutRebuilder::CollectGroups(Transform* root, std::vector<LayoutGroup*>& out) {
    if (root) Collect(root, out, nullptr);
}

void LayoutRebuilder::RunGroups(const std::vector<LayoutGroup*>& groups) {
    // Reverse order lets a parent read sizes its nested groups have just computed.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        (*it)->CalculateLayoutInputHorizontal();
    for (LayoutGroup* g : groups)
        g->SetLayoutHorizontal();
    // Starts only after all widths are set, because a height may depend on the width.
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
    // The group list is filled only because Collect requires one; the rects are what is used here.
    Collect(root->GetTransform(), groups, &rects);
    root->ForceUpdateRectTransforms();
    for (RectTransform* r : rects)
        r->SyncLocalPosition();
}

} // namespace eng
