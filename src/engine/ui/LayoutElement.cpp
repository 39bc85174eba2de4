/*
 * Lists the layout overrides for reflection; the size getters in the header return these fields
 * unchanged.
 */
#include "engine/ui/LayoutElement.h"

namespace eng {

ENG_REFLECT(LayoutElement, eng::Component) {
    ENG_FIELD(ignoreLayout);
    ENG_FIELD(minWidth);
    ENG_FIELD(minHeight);
    ENG_FIELD(preferredWidth);
    ENG_FIELD(preferredHeight);
    ENG_FIELD(flexibleWidth);
    ENG_FIELD(flexibleHeight);
    ENG_FIELD(layoutPriority);
}

} // namespace eng
