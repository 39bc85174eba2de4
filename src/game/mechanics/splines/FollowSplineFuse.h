#pragma once
// FollowSplineFuse: a burning fuse. Runs like FollowSpline, but the run's
// fraction is a share of the spline's length, and the fuse renderer's
// material fills ("_Fill", see EffectShaders) as the spark goes.

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/splines/FollowSpline.h"

namespace eng {
class Renderer;
}

namespace game {

class FollowSplineFuse : public FollowSpline {
    ENG_TYPE(FollowSplineFuse)
public:
    // Designer data
    eng::Ref<eng::Renderer> splineRenderer; // the fuse; none: only the spark runs

protected:
    void Place(eng::Spline& spline, float at) override;
    bool LogsStart() const override { return false; }
};

} // namespace game
