#pragma once
// iOSBridge: the consent library's scene bridge to the other platform's
// native code; it has no behaviour on this platform.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class iOSBridge : public eng::Component {
    ENG_TYPE(iOSBridge)
};

} // namespace game
