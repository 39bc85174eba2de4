/*
 * Plays the door's motion as one tween sequence that Open and Close share through Move. Each notes
 * the state before it starts and passes it to its completion callback, which decides whether the
 * arrival event is raised and isOpen changes. isAnimStart is held from the start of Move until
 * that callback.
 */
#include "game/mechanics/movers/Door.h"

#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/tween/TransformTweens.h"

namespace game {

void Door::Open() {
    if (_stopper || isAnimStart) return; // stopped, or a motion runs
    const bool wasClosed = !isOpen;
    Move(targetPosition, targetRotation).OnComplete(eng::WeakCallback(this, [wasClosed](Door& self) {
        // Listeners run while isAnimStart is still set, so a Close called from one is ignored.
        if (wasClosed) self.OnIsOpen.Invoke();
        self.isAnimStart = false;
        if (wasClosed) self.isOpen = true;
    }));
}

void Door::Close() {
    if (_stopper || isAnimStart) return; // stopped, or a motion runs
    const bool wasOpen = isOpen;
    Move(startPosition, startRotation).OnComplete(eng::WeakCallback(this, [wasOpen](Door& self) {
        if (wasOpen) {
            self.OnIsClose.Invoke();
            self.isOpen = false;
        }
        self.isAnimStart = false;
    }));
    // Comes after Move, hence after OnMove, while isOpen is still true.
    if (wasOpen) OnIsCloseAndDontWaitAnim.Invoke();
}

eng::Sequence Door::Move(const eng::Vector3& position, const eng::Vector3& rotation) {
    // Set before OnMove is raised, so a listener that calls Open or Close cannot start a second
    // motion.
    isAnimStart = true;
    _sequence.Kill();
    eng::Transform* t = GetTransform();
    _sequence = eng::Sequence::Create();
    _sequence.SetTarget(t);
    OnMove.Invoke();
    // The two tests each exclude the opposite single kind, so Both passes them both and gets a
    // slide and a swing.
    if (type != MovingType::Rotation) _sequence.Join(eng::Tweens::LocalMove(t, position, speed));
    if (type != MovingType::Position)
        _sequence.Join(eng::Tweens::LocalRotate(t, rotation, speed, eng::RotateMode::Fast));
    return _sequence;
}

ENG_REFLECT(Door, eng::Component) {
    ENG_FIELD(isOpen);
    ENG_FIELD(OnIsOpen);
    ENG_FIELD(OnIsClose);
    ENG_FIELD(OnIsCloseAndDontWaitAnim);
    ENG_FIELD(OnMove);
    ENG_FIELD(targetPosition);
    ENG_FIELD(targetRotation);
    ENG_FIELD(type);
    ENG_FIELD(startPosition);
    ENG_FIELD(startRotation);
    ENG_FIELD(speed);
    ENG_METHOD(Open);
    ENG_METHOD(Close);
    ENG_METHOD(Stopper);
}

} // namespace game
