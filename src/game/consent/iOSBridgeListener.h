#pragma once
// iOSBridgeListener: receives the other platform's native messages; it has
// no behaviour on this platform.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class iOSBridgeListener : public eng::Component {
    ENG_TYPE(iOSBridgeListener)
};

} // namespace game
