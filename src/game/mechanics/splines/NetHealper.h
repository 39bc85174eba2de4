#pragma once
// NetHealper: a net hanging on ropes, lowered and raised. Lowering pays the
// ropes out towards 11, moves this object to endPos and then spreads the net
// flat; raising hauls the ropes in towards 5.48, folds the net after 1 s and
// moves the object back. Each move first stops the one before (the newest
// call wins) and raises OnCompleteMove once, at its end.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/tween/Tween.h"
#include "game/mechanics/splines/RopeLength.h"

namespace game {

class NetHealper : public eng::Component {
    ENG_TYPE(NetHealper)
public:
    // Designer data
    eng::EventList<> OnCompleteMove;
    std::vector<eng::Ref<RopeLength>> ropeLengths;
    eng::Vector3 endPos{0, 0, 0}; // local position when lowered
    float duration = 0.0f;
    eng::Ref<eng::Transform> net;

    // Lifecycle
    void Start() override;
    void OnDestroy() override;

    // Operations
    void MoveDown();
    void MoveUp();
    // Stops the ropes and the moves of the net and of this object.
    void Stop();

    // Rope lengths of the two poses.
    static constexpr float LoweredLength = 11.0f;
    static constexpr float RaisedLength = 5.48f;

private:
    void ChangeRopes(float length);
    void Completed();

    eng::Vector3 _startPos{0, 0, 0};
    eng::Sequence _move;
};

} // namespace game
