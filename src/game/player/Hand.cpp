/*
 * Sends a hand to a trigger and brings it home again. DownHand picks the target and starts Fly,
 * whose end calls Arrive to attach the hand; UpHand either leaves an attached hand's return to the
 * target or calls HandReturn, which ends in OnHome. _currTrigger links these steps, and the flags
 * _isDown, _returning and _isBlock decide which presses count. A held item in _pickupTrigger
 * changes what a press does, and a teleport swaps the home position that the return aims at. The
 * rope's electric current runs on tweens of its own, which HandReturn also stops.
 */
#include "game/player/Hand.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/WeakCallback.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/level/GameController.h"
#include "game/level/MechTrigger.h"
#include "game/level/Pickup.h"
#include "game/level/Stage.h"
#include "game/player/PipeFormer.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
constexpr const char* kFist = "Fist";
// RunRopeCurrent slides the material's _Y value between plus and minus this number.
constexpr float kRopeTop = 1.1f;
} // namespace

// Keeps the home parent, position and rotation twice. HandTeleport overwrites the first set, and
// HandReturnTeleport restores it from the _temp set, so the _temp fields must keep the values
// taken here.
void Hand::Awake() {
    eng::Transform* t = GetTransform();
    _parentTransform = t->GetParent();
    _startLocalPos = t->GetLocalPosition();
    _startLocalRot = t->GetLocalEulerAngles();
    _tempParentTransform = _parentTransform;
    _tempStartLocalPos = _startLocalPos;
    _tempStartLocalRot = _startLocalRot;
    eng::Animator* anim = GetComponent<eng::Animator>();
    if (!anim) anim = GetComponentInChildren<eng::Animator>(true);
    _anim = anim;
}

// The electric effect, the rope renderer and the animator are not reported, because the code works
// without them.
std::vector<eng::DataIssue> Hand::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!player) issues.push_back({"player", "set it to the player rig (its PlayerController)"});
    if (!rope) issues.push_back({"rope", "set it to the hand's rope (its PipeFormer)"});
    if (!RopePoint) issues.push_back({"RopePoint", "set it to the point where the rope meets the hand"});
    return issues;
}

// ---- controls ----

void Hand::DownHand() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    // _isDown stays set from the start of a flight until HandReturn, so a repeated press cannot
    // start a second flight.
    if (isBusy || _isBlock || _isDown) return;
    if (player && player->isMoving && !player->canControlHandAtMoving) return;

    // A held item goes before the next trigger of the hand's colour.
    MechTrigger* target = _pickupTrigger ? _pickupTrigger.Get() : FindTarget();
    _currTrigger = target;
    if (!target) {
        // Shake kills the tweens on the transform, so during a return it would strand the hand on
        // its way and OnHome would not run.
        if (!_returning) Shake();
        // A press with nothing to reach ends the teleport: the hand goes back to its first home
        // and the second rope is hidden.
        if (_isTeleport) {
            HandReturnTeleport();
            if (_newRope) _newRope->GetGameObject()->SetActive(false);
        }
        return;
    }
    if (_pickupTrigger) {
        MechTrigger* item = _pickupTrigger.Get();
        if (!item->isBlockedUse) item->OnUse.Invoke();
        Pickup* carryable = dynamic_cast<Pickup*>(item);
        // A destination is taken from a cassette alone; other items give null and are used in
        // place.
        MechTrigger* destination = carryable && carryable->type == Pickup::PickupType::Cassette
                                       ? carryable->targetTrigger.Get()
                                       : nullptr;
        if (!destination) {
            // A remote, or a cassette with nowhere to go: used in place.
            if (!_returning) Shake();
            return;
        }
        target = destination;
        // UpHand and OnHome notify _currTrigger, so it must name the destination and no longer the
        // held item.
        _currTrigger = target;
    }
    // Ends a return or a shake still under way, so that two tweens do not pull the same transform.
    StopMotions();
    _returning = false;
    target->OnHandStartMove.Invoke();
    _isDown = true;
    Fly(target);
}

void Hand::UpHand() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    MechTrigger* target = _currTrigger.Get();
    if (!target || isBusy || _isBlock) return;
    if (target->ConnectedHand() == this) {
        // Attached: the target decides when the hand goes home.
        target->OnHandReturn.Invoke();
        return;
    }
    // The hand is not attached, for example still in flight, so the target is told that the
    // approach was broken off and the hand turns back.
    target->OnHandStopMove.Invoke();
    HandReturn();
}

void Hand::ReturnHand() {
    // A hand that carries something keeps its fist closed on the way home.
    if (!_isPickedUp && _anim) SetFist(false);
    HandReturn();
}

void Hand::HandReturn() {
    // A return to a teleported home blocks both DownHand and UpHand. HandReturnTeleport clears
    // _isTeleport before it gets here, so its return leaves the hand unblocked.
    _isBlock = _isTeleport;
    StopElectricity();
    StopMotions();
    isBusy = false;
    _isDown = false;
    _returning = true;

    eng::Transform* t = GetTransform();
    // The home position and rotation are local to this parent, so the hand must be back under it
    // before the tweens start.
    t->SetParent(_parentTransform.Get(), true);
    // The return is timed by the distance to the rope's root, not to the home position. Without a
    // rope that distance is 0 and the hand is home at once.
    const eng::Vector3 ropeRoot = rope ? rope->GetTransform()->GetPosition() : t->GetPosition();
    _currDuration = TravelTime(t->GetPosition(), ropeRoot);
    eng::Tweens::LocalMove(t, _startLocalPos, _currDuration)
        .OnComplete(eng::WeakCallback(this, &Hand::OnHome));
    // The delay lets the hand arrive before it swings back to its rest rotation.
    eng::Tweens::LocalRotate(t, _startLocalRot, 0.2f).SetDelay(_currDuration).SetEase(eng::Ease::OutBounce);
}

void Hand::OnHome() {
    _returning = false;
    // A copy, because a listener may change _currTrigger or destroy the trigger; the second test
    // below covers the latter.
    eng::Ref<MechTrigger> last = _currTrigger;
    if (!last) return;
    last->OnHandAlredyReturn.Invoke();
    // Listeners added at run time are one-shot; the scene-wired ones stay.
    if (last) last->OnHandAlredyReturn.RemoveAllListeners();
}

MechTrigger* Hand::FindTarget() {
    if (!player || !player->gameController) return nullptr;
    return player->gameController->GetNextTrigger(color);
}

void Hand::Fly(MechTrigger* target) {
    eng::Transform* t = GetTransform();
    eng::Transform* goal = target->HandTargetOrSelf();
    _currDuration = TravelTime(t->GetPosition(), goal->GetPosition());
    // The arrival callback holds a reference instead of the bare pointer, so a trigger destroyed
    // during the flight reaches Arrive as null.
    eng::Ref<MechTrigger> targetRef = target;
    // Rotation first: a flight of no length arrives at once, and the arrival must not be undone.
    eng::Tweens::Rotate(t, goal->GetEulerAngles(), _currDuration / 2.0f)
        .SetDelay(_currDuration / 2.0f)
        .SetIgnoreTimeScale();
    // The goal's position is read once, at the start, so a target that moves meanwhile is not
    // chased. The rotation takes the second half of the flight: in a flight of 1 second it starts
    // at 0.5. Both ignore the time scale, unlike the return.
    eng::Tweens::Move(t, goal->GetPosition(), _currDuration)
        .SetIgnoreTimeScale()
        .OnComplete(eng::WeakCallback(this, [targetRef](Hand& self) { self.Arrive(targetRef.Get()); }));
}

void Hand::Arrive(MechTrigger* target) {
    if (!target) {
        // The target went away during the flight.
        HandReturn();
        return;
    }
    // Under the target's transform the hand moves along with it until HandReturn puts it back
    // under its home parent.
    GetTransform()->SetParent(target->HandTargetOrSelf(), true);
    // Comes before OnHandConnect so that listeners already find the hand attached; UpHand tests
    // the same link.
    target->SetConnectedHand(this);
    target->OnHandConnect.Invoke();
    SetFist(target->useFistAnimation);
}

void Hand::Shake() {
    StopMotions();
    eng::Transform* t = GetTransform();
    // A shake cut short by the next press leaves a tilt, so each one starts from the rest
    // rotation.
    t->SetLocalEulerAngles(_startLocalRot);
    eng::Tweens::ShakeRotation(t, 0.35f, t->Right() * 20.0f, 20, 0.0f, true).SetEase(eng::Ease::OutBounce);
}

// Reaches the tweens on the transform, which are flight, return and shake. The rope current is
// tied to the material or to this component and goes on until StopElectricity.
void Hand::StopMotions() { eng::Tweens::Kill(GetTransform()); }

void Hand::SetFist(bool closed) {
    if (eng::Animator* anim = _anim.Get()) anim->SetBool(kFist, closed);
}

// At speed 12 a distance of 6 takes 0.5 seconds. Without a player, or with a speed of 0 or less,
// the time is 0 and the hand arrives at once, which also avoids dividing by zero.
float Hand::TravelTime(const eng::Vector3& from, const eng::Vector3& to) const {
    const float speed = player ? player->handSpeed : 0.0f;
    if (speed <= 0.0f) return 0.0f;
    return eng::Vec3::Distance(from, to) / speed;
}

// ---- items ----

void Hand::PickupItem(MechTrigger* trigger) {
    // From now on DownHand uses this item before it looks for another trigger.
    _pickupTrigger = trigger;
    _isPickedUp = true;
    if (trigger) trigger->TriggerComplete(false);
    SetFist(_currTrigger ? _currTrigger->useFistAnimation : false);
    HandReturn();
}

// More than a query: it clears _isPickedUp, so the next ReturnHand opens the fist, while
// _pickupTrigger stays set. The result is null when nothing is held or the item is not a Pickup.
Pickup* Hand::GetPickUpItem() {
    _isPickedUp = false;
    return dynamic_cast<Pickup*>(_pickupTrigger.Get());
}

eng::Transform* Hand::CurrentStageTransform() const {
    if (!player || !player->gameController) return nullptr;
    Stage* stage = player->gameController->GetCurrStage();
    return stage ? stage->GetTransform() : nullptr;
}

void Hand::LetGoOf(eng::Rigidbody* rb) {
    _pickupTrigger = nullptr;
    SetFist(false);
    _isPickedUp = false;
    // A null body still empties the hand; there is just nothing to put down.
    if (!rb) return;
    rb->GetTransform()->SetParent(CurrentStageTransform(), true);
    if (MechTrigger* item = rb->GetComponent<MechTrigger>()) item->TriggerComplete(false);
    // Physics takes the body over last, once it is out of the hand and under the stage.
    rb->SetKinematic(false);
}

void Hand::DropItem(eng::Rigidbody* rb) {
    LetGoOf(rb);
    if (!rb) return;
    const eng::Vector3 forward = player ? player->GetTransform()->Forward() : eng::Vec3::forward;
    // Must follow LetGoOf, since a kinematic body does not respond to forces. With forward (0,0,1)
    // the impulse is (0,5,5).
    rb->AddForce((forward + eng::Vec3::up) * 5.0f, eng::ForceMode::Impulse);
    rb->AddTorque(eng::Random::OnUnitSphere() * 35.0f, eng::ForceMode::Impulse);
}

void Hand::FallItem(eng::Rigidbody* rb) { LetGoOf(rb); }

// Puts the held item under the stage without TriggerComplete and without touching its rigidbody,
// unlike LetGoOf.
void Hand::DropAllItem() {
    MechTrigger* item = _pickupTrigger.Get();
    if (!item) return;
    SetFist(false);
    _isPickedUp = false;
    item->GetTransform()->SetParent(CurrentStageTransform(), true);
    _pickupTrigger = nullptr;
}

// ---- rope ----

void Hand::RopeStop() {
    if (rope) rope->SetEnabled(false);
}

void Hand::RopeStart() {
    if (rope) rope->SetEnabled(true);
}

// Sends the current along one rope by giving its material two colours and sliding _Y from 1.1 to
// -1.1 when fromHand is set, or the other way with the colours swapped. onDone follows after the
// given seconds, with or without a material.
void Hand::RunRopeCurrent(eng::Renderer* renderer, bool fromHand, float seconds, bool showFxAtOnce,
                          std::function<void()> onDone) {
    if (showFxAtOnce && electroFX) electroFX->SetActive(true);
    eng::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material) {
        // Without a material a timer takes the same time, so the steps chained in onDone still
        // happen. It is tied to this component so that StopElectricity can cancel it.
        eng::Tweens::DelayedCall(seconds, std::move(onDone)).SetTarget(this);
        return;
    }
    eng::Tweens::Kill(material);
    material->SetColor("_TopColor", fromHand ? electroColor : normalColor);
    material->SetColor("_BottomColor", fromHand ? normalColor : electroColor);
    const float from = fromHand ? kRopeTop : -kRopeTop;
    material->SetFloat("_Y", from);
    eng::Ref<eng::Material> mat = material;
    eng::Tweens::Float(from, -from, seconds,
                       [mat](float y) {
                           if (mat) mat->SetFloat("_Y", y);
                       })
        .SetTarget(material)
        .SetEase(eng::Ease::Linear)
        .OnComplete(std::move(onDone));
}

void Hand::Electricity(bool fromHand, float speedRope) {
    // Ignored while the current runs and while the hand is charged; StopElectricity resets both
    // flags.
    if (_electrification || isElectrified) return;
    // _isPlay tells the two passes apart. The first call sets it and starts the second rope, whose
    // end calls Electricity(true, 0.5f) again; that call finds _isPlay set, skips this branch and
    // charges the hand's own rope.
    if (_isTeleport && fromHand && !_isPlay) {
        // Current from the far side runs along the second rope first.
        _isPlay = true;
        ElectricityTeleport(true);
        return;
    }
    _isPlay = false;
    _electrification = true;
    RunRopeCurrent(ropeRenderer.Get(), fromHand, speedRope, !fromHand,
                   eng::WeakCallback(this, [fromHand](Hand& self) {
                       if (self.electroFX) self.electroFX->SetActive(true);
                       self.isElectrified = true;
                       // In the other direction the hand's own rope comes first and the second
                       // rope follows, with no call back from there.
                       if (self._isTeleport && !fromHand) {
                           self._isPlay = true;
                           self.ElectricityTeleport(false);
                       }
                   }));
}

void Hand::ElectricityTeleport(bool fromHand) {
    RunRopeCurrent(_newRopeRenderer.Get(), fromHand, 0.5f, !fromHand,
                   eng::WeakCallback(this, [fromHand](Hand& self) {
                       if (fromHand) self.Electricity(true, 0.5f);
                   }));
}

void Hand::ResetRopeColors(eng::Renderer* renderer, const eng::Color& color) {
    eng::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material) return;
    // Stops the slide first, so that no earlier run goes on changing the material after the reset.
    eng::Tweens::Kill(material);
    material->SetColor("_TopColor", color);
    material->SetColor("_BottomColor", color);
}

void Hand::StopElectricity() {
    if (_isTeleport) {
        ResetRopeColors(_newRopeRenderer.Get(), normalColor);
        _isPlay = false;
    }
    // Cancels the timer used for a rope without a material; tweens on a material are killed in
    // ResetRopeColors.
    eng::Tweens::Kill(this);
    ResetRopeColors(ropeRenderer.Get(), normalColor);
    if (electroFX) electroFX->SetActive(false);
    isElectrified = false;
    _electrification = false;
}

// ---- portals and skins ----

void Hand::HandTeleport(eng::Transform* teleport, const eng::Vector3& pos, PipeFormer* newRope) {
    if (!teleport) return;
    _isTeleport = true;
    eng::Transform* home = teleport->GetParent();
    _parentTransform = home;
    eng::Transform* t = GetTransform();
    // A hand with a current trigger stays with it for now, and the new home takes effect at the
    // next return.
    if (_currTrigger) t->SetParent(_currTrigger->HandTargetOrSelf(), true);
    const float homeZ = home ? home->GetPosition().z : 0.0f;
    // Depth is made relative to the new parent, while x and y are taken as given: with pos.z 12
    // and a home at z 10, the local z is 2.
    _startLocalPos = {pos.x, pos.y, pos.z - homeZ};
    _startLocalRot = teleport->GetLocalEulerAngles();
    // Without a second rope the teleport changes the home and nothing else.
    if (!newRope) return;
    eng::GameObject* ropeObject = newRope->GetGameObject();
    ropeObject->SetActive(true);
    const eng::Vector3 ropeOffset = RopePoint ? RopePoint->GetLocalPosition() : eng::Vec3::zero;
    newRope->GetTransform()->SetPosition(pos + ropeOffset);
    newRope->player = player;
    newRope->GetTransform()->SetParent(home, true);
    newRope->SetEnabled(true);
    // Kept so that DownHand can hide this rope when the teleport ends and ElectricityTeleport can
    // run the current along it.
    _newRope = newRope;
    _newRopeRenderer = ropeObject->GetComponent<eng::Renderer>();
    newRope->scaleDivide = 2.0f;
}

void Hand::HandReturnTeleport() {
    _isTeleport = false;
    if (rope) rope->SetEnabled(true);
    GetTransform()->SetLocalEulerAngles(_tempStartLocalRot);
    // The first home must be back in place before ReturnHand, because HandReturn reads these
    // fields for its parent and tween goals.
    _parentTransform = _tempParentTransform;
    _startLocalPos = _tempStartLocalPos;
    _startLocalRot = _tempStartLocalRot;
    ReturnHand();
}

// Flies to the current trigger again without DownHand's checks or OnHandStartMove; Arrive then
// attaches the hand and raises OnHandConnect as after a press.
void Hand::SkinChange() {
    MechTrigger* target = _currTrigger.Get();
    if (!target) return;
    _returning = false;
    _isDown = true;
    Fly(target);
}

ENG_REFLECT(Hand, eng::Component) {
    ENG_FIELD(player);
    ENG_FIELD(color);
    ENG_FIELD(rope);
    ENG_FIELD(RopePoint);
    ENG_FIELD(isBusy);
    ENG_FIELD(ropeRenderer);
    ENG_FIELD(normalColor);
    ENG_FIELD(electroColor);
    ENG_FIELD(electroFX);
    ENG_FIELD(isElectrified);
    ENG_METHOD(DownHand);
    ENG_METHOD(UpHand);
    ENG_METHOD(ReturnHand);
    ENG_METHOD(BlockHand);
    ENG_METHOD(NotDown);
    ENG_METHOD(RopeStop);
    ENG_METHOD(RopeStart);
    ENG_METHOD(HandReturnTeleport);
    ENG_METHOD(StopElectricity);
    ENG_METHOD(DropAllItem);
}

} // namespace game
