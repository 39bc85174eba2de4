#pragma once
// UIButtonAnimation: an attention loop that squeezes its object to 0.8 of
// its width's scale and bounces it back, then rests for `delay`.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"

namespace game {

class UIButtonAnimation : public eng::Component {
    ENG_TYPE(UIButtonAnimation)
public:
    // Designer data
    float delay = 1.0f;

    void Start() override;

private:
    eng::Routine Loop(float scale);
};

} // namespace game
