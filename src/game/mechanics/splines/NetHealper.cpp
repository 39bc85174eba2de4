/*
 * Lowers and raises a net with one tween sequence, while the ropes change length on their own
 * beside it. MoveDown and MoveUp both call Stop, give the ropes their new goal and build _move
 * afresh, with Completed as its last step. The sequence does not wait for the ropes, so
 * OnCompleteMove marks the end of the tweens only.
 */
#include "game/mechanics/splines/NetHealper.h"

#include "engine/core/WeakCallback.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
const eng::Vector3 kSpread{1.4f, 0.02f, 1.4f};
const eng::Vector3 kFolded{1.0f, 1.0f, 1.0f};
// Seconds the ropes haul in before the net folds.
constexpr float kFoldDelay = 1.0f;
} // namespace

// MoveUp returns to this position, so it has to be read before the first MoveDown.
void NetHealper::Start() { _startPos = GetTransform()->GetLocalPosition(); }

void NetHealper::OnDestroy() { _move.Kill(); }

void NetHealper::MoveDown() {
    // A RopeLength does not drop its old goal when given a new one, so without this the ropes
    // would be pulled both ways.
    Stop();
    ChangeRopes(LoweredLength);
    _move = eng::Sequence::Create();
    _move.SetTarget(this);
    _move.Append(eng::Tweens::LocalMove(GetTransform(), endPos, duration));
    if (eng::Transform* n = net.Get())
        _move.Append(eng::Tweens::Scale(n, kSpread, duration).SetEase(eng::Ease::Linear));
    _move.AppendCallback(eng::WeakCallback(this, &NetHealper::Completed));
}

void NetHealper::MoveUp() {
    Stop();
    ChangeRopes(RaisedLength);
    _move = eng::Sequence::Create();
    _move.SetTarget(this);
    // Appended steps run one after another: with a duration of 2 s, raising takes 1 + 2 + 2 = 5 s,
    // or 3 s when there is no net to fold.
    _move.AppendInterval(kFoldDelay);
    if (eng::Transform* n = net.Get())
        _move.Append(eng::Tweens::Scale(n, kFolded, duration).SetEase(eng::Ease::Linear));
    _move.Append(eng::Tweens::LocalMove(GetTransform(), _startPos, duration).SetEase(eng::Ease::Linear));
    _move.AppendCallback(eng::WeakCallback(this, &NetHealper::Completed));
}

void NetHealper::Stop() {
    for (const eng::Ref<RopeLength>& rope : ropeLengths)
        if (RopeLength* r = rope.Get()) r->StopChanging();
    _move.Kill();
    if (eng::Transform* n = net.Get()) eng::Tweens::Kill(n);
    eng::Tweens::Kill(GetTransform());
}

void NetHealper::ChangeRopes(float length) {
    for (const eng::Ref<RopeLength>& rope : ropeLengths)
        if (RopeLength* r = rope.Get()) r->ChangeLenght(length);
}

void NetHealper::Completed() { OnCompleteMove.Invoke(); }

ENG_REFLECT(NetHealper, eng::Component) {
    ENG_FIELD(OnCompleteMove);
    ENG_FIELD(ropeLengths);
    ENG_FIELD(endPos);
    ENG_FIELD(duration);
    ENG_FIELD(net);
    ENG_METHOD(MoveDown);
    ENG_METHOD(MoveUp);
    ENG_METHOD(Stop);
}

} // namespace game
