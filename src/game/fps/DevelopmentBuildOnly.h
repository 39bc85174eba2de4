#pragma once
// DevelopmentBuildOnly: keeps its object only in development builds (the
// frame-rate label); in release builds the object switches itself off when
// it wakes.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class DevelopmentBuildOnly : public eng::Component {
    ENG_TYPE(DevelopmentBuildOnly)
public:
    void Awake() override;
};

} // namespace game
