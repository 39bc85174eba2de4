/*
 * Lists showMaskGraphic for reflection, the one Mask field registered here.
 */
#include "engine/ui/Mask.h"

namespace eng {

ENG_REFLECT(Mask, eng::Component) { ENG_FIELD(showMaskGraphic); }

} // namespace eng
