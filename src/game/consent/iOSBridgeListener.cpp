/*
 * Registers a listener component type without any reflected fields.
 */
#include "game/consent/iOSBridgeListener.h"

namespace game {

ENG_REFLECT(iOSBridgeListener, eng::Component) {}

} // namespace game
