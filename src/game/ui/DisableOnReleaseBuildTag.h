#pragma once
// DisableOnReleaseBuildTag: marks an object that release builds leave out
// (debug panels and buttons). Without a build step to strip it, the object
// switches itself off when it wakes outside a development build.

#include "engine/data/Reflection.h"
#include "game/fps/DevelopmentBuildOnly.h"

namespace game {

class DisableOnReleaseBuildTag : public DevelopmentBuildOnly {
    ENG_TYPE(DisableOnReleaseBuildTag)
};

} // namespace game
