/*
 * Registers a component type that has no fields to reflect.
 */
#include "game/consent/iOSBridge.h"

namespace game {

ENG_REFLECT(iOSBridge, eng::Component) {}

} // namespace game
