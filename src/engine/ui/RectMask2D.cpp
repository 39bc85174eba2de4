/*
 * Registers the type for reflection, with no fields of its own.
 */
#include "engine/ui/RectMask2D.h"

namespace eng {

ENG_REFLECT(RectMask2D, eng::Component) {}

} // namespace eng
