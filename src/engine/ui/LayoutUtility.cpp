/*
 * Answers size queries by offering each enabled layout element's value to a Pick, which keeps the
 * winner. The single getters scan the components for one size, while GetSizes fills three Picks in
 * one scan and must follow the same rules.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// One size's winner so far: the highest priority, the largest value among equals.
struct Pick {
    float value = 0;
    // Low enough that an element of any ordinary priority replaces it.
    int priority = -1 << 30;
    void Offer(float v, int p) {
        // Negative means no opinion, but 0 is a real offer: 0 at priority 1 beats 50 at priority
        // 0. Offers of 100 at priority 0, 40 at 1 and 60 at 1 end with 60.
        if (v < 0) return;
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
};

// A null rect visits nothing, which leaves the size at 0. The cast is needed because components
// reach the layout interface by a separate base.
template <class F>
void ForEachElement(const RectTransform* rect, F visit) {
    if (!rect) return;
    for (const auto& c : rect->GetGameObject()->Components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (e && c->IsActiveAndEnabled()) visit(*e);
    }
}

template <class F>
float Property(const RectTransform* rect, F read) {
    Pick pick;
    ForEachElement(rect, [&](const ILayoutElement& e) { pick.Offer(read(e), e.LayoutPriority()); });
    return pick.value;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.MinWidth(); })
                     : Property(rect, [](const ILayoutElement& e) { return e.MinHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float pref = axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); })
                           : Property(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); });
    // A minimum of 80 with a preferred size of 50 gives 80.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); })
                     : Property(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); });
}

// Each size has its own Pick, so different elements can win: one may set the minimum while
// another, of lower priority, supplies the flexible size the first left at -1.
LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform* rect, int axis) {
    Pick min, preferred, flexible;
    ForEachElement(rect, [&](const ILayoutElement& e) {
        int p = e.LayoutPriority();
        min.Offer(axis == 0 ? e.MinWidth() : e.MinHeight(), p);
        preferred.Offer(axis == 0 ? e.PreferredWidth() : e.PreferredHeight(), p);
        flexible.Offer(axis == 0 ? e.FlexibleWidth() : e.FlexibleHeight(), p);
    });
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

// Priority plays no part: a single enabled element with the flag is enough.
bool LayoutUtility::IgnoresLayout(const GameObject* go) {
    for (LayoutElement* e : go->GetComponents<LayoutElement>())
        if (e->IsActiveAndEnabled() && e->ignoreLayout) return true;
    return false;
}

} // namespace eng
