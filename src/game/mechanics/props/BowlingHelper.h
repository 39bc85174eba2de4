#pragma once
// BowlingHelper: a turning bowling track (played by the tween animation on
// its object) that pauses at the angle of the current lane: when its local y
// angle comes within 1 degree of the lane's, the turning stops for 0.5 s,
// and no new pause starts during the 1 s after it. Angles are compared the
// short way round, so a lane at 180 also pauses a track reading -179.5.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenAnimation.h"

namespace game {

class BowlingHelper : public eng::Component {
    ENG_TYPE(BowlingHelper)
public:
    // Designer data
    std::vector<eng::Vector3> _trackNeedRot; // per lane, the y angle to pause at (only y is read)
    int _curIdTrack = 0;                     // the current lane

    // Lifecycle
    void Start() override;
    void Update() override;
    // A tween animation to pause is on the object.
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    int CurIdTrack() const { return _curIdTrack; }
    void SetCurIdTrack(int id) { _curIdTrack = id; }
    bool Paused() const { return _pause; }

    // The angle brought into [-180, 180]: modulo 360, then minus 360 above 180.
    static float WrapAngle(float degrees);

private:
    eng::Routine PauseBowling();

    bool _pause = false;
    eng::Ref<eng::TweenAnimation> _animation;
};

} // namespace game
