#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

template <class F>
float Property(const RectTransform* rect, F read) {
    if (!rect) return 0;
    float value = 0;
    int priority = -1 << 30;
    for (const auto& c : rect->GetGameObject()->Components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !c->IsActiveAndEnabled()) continue;
        float v = read(*e);
        if (v < 0) continue;
        int p = e->LayoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.MinWidth(); })
                     : Property(rect, [](const ILayoutElement& e) { return e.MinHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float pref = axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); })
                           : Property(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); });
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); })
                     : Property(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); });
}

bool LayoutUtility::IgnoresLayout(const GameObject* go) {
    for (LayoutElement* e : go->GetComponents<LayoutElement>())
        if (e->IsActiveAndEnabled() && e->ignoreLayout) return true;
    return false;
}

} // namespace eng
