#pragma once
// Hand: one of the player's two stretching hands. A press flies it to the
// next usable target of its colour (or to the carried item's destination)
// in unscaled time; a release while flying turns it back, a release while
// attached only tells the target. The way home runs in game time and a new
// press during it starts a new flight. Hands carry items, conduct current
// along their rope and can reach through a portal pair on a second rope.
//
// States: home -> flying (_isDown) -> attached (target's ConnectedHand) ->
// going home (_returning) -> home; carrying overlays them.

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "game/level/MechColor.h"
#include "game/level/MechTrigger.h"

namespace eng {
class Animator;
class Material;
class Renderer;
class Rigidbody;
} // namespace eng

namespace game {

class MechTrigger;
class Pickup;
class PipeFormer;
class PlayerController;

class Hand : public eng::Component {
    ENG_TYPE(Hand)
public:
    // Designer data
    eng::Ref<PlayerController> player;
    MechColor color = MechColor::blue;
    eng::Ref<PipeFormer> rope;          // its position is the rope's root on the body
    eng::Ref<eng::Transform> RopePoint; // where the rope meets the hand
    bool isBusy = false;                // a mechanism moves the attached hand; controls are ignored
    eng::Ref<eng::Renderer> ropeRenderer;
    eng::Color normalColor{1, 1, 1, 1};
    eng::Color electroColor{1, 1, 0, 1};
    eng::Ref<eng::GameObject> electroFX;
    bool isElectrified = false;

    // Lifecycle
    void Awake() override;
    // The rig, the rope and the rope point are set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Controls (ignored when the hand's data is bad)
    void DownHand();
    void UpHand();
    // Sends the hand home (called by targets); the fist opens unless an item is held.
    void ReturnHand();
    // A blocked hand ignores presses and releases.
    void BlockHand(bool block) { _isBlock = block; }
    bool IsBlocked() const { return _isBlock; }
    void NotDown() { _isDown = false; }
    // The way home every return takes.
    void HandReturn();

    // State
    MechTrigger* CurrTrigger() const { return _currTrigger.Get(); }
    void SetCurrTrigger(MechTrigger* trigger) { _currTrigger = trigger; }
    bool IsDown() const { return _isDown; }
    bool IsReturning() const { return _returning; }
    bool IsTeleport() const { return _isTeleport; }
    float CurrDuration() const { return _currDuration; }

    // Items
    // Takes the item: it completes without events and the hand goes home with it.
    void PickupItem(MechTrigger* trigger);
    // The carried item if it is a carryable (the hand then no longer counts as holding it), else nullptr.
    Pickup* GetPickUpItem();
    MechTrigger* CarriedItem() const { return _pickupTrigger.Get(); }
    // Lets go of the item; with a body, it is thrown forward and up, spinning.
    void DropItem(eng::Rigidbody* rb);
    // Lets go of the item; with a body, it falls.
    void FallItem(eng::Rigidbody* rb);
    // Leaves the carried item in the room as it is.
    void DropAllItem();

    // Rope
    void RopeStop();
    void RopeStart();
    // Runs current along the rope over speedRope seconds (from the hand or towards it).
    void Electricity(bool fromHand, float speedRope);
    void StopElectricity();

    // Portals and skins
    // The hand passed a portal: its home becomes the portal's far side, on a second rope.
    void HandTeleport(eng::Transform* teleport, const eng::Vector3& pos, PipeFormer* newRope);
    // Back through the portal, then home.
    void HandReturnTeleport();
    // A new skin's hand takes over a trip: it flies to CurrTrigger and attaches.
    void SkinChange();
    void SkinReturn() { HandReturn(); }

private:
    MechTrigger* FindTarget();
    void Fly(MechTrigger* target);
    void Arrive(MechTrigger* target);
    void OnHome();
    void Shake();
    void StopMotions();
    void SetFist(bool closed);
    float TravelTime(const eng::Vector3& from, const eng::Vector3& to) const;
    eng::Transform* CurrentStageTransform() const;
    void LetGoOf(eng::Rigidbody* rb);
    void RunRopeCurrent(eng::Renderer* renderer, bool fromHand, float seconds, bool showFxAtOnce,
                        std::function<void()> onDone);
    void ElectricityTeleport(bool fromHand);
    static void ResetRopeColors(eng::Renderer* renderer, const eng::Color& color);

    float _currDuration = 0.0f;
    eng::Ref<MechTrigger> _currTrigger;
    eng::Ref<MechTrigger> _pickupTrigger;
    eng::Vector3 _startLocalPos{0, 0, 0};
    eng::Vector3 _startLocalRot{0, 0, 0};
    eng::Ref<eng::Transform> _parentTransform;
    eng::Ref<eng::Animator> _anim;
    bool _returning = false;
    bool _electrification = false;
    bool _isBlock = false;
    bool _isDown = false;
    bool _isPickedUp = false;
    bool _isTeleport = false;
    eng::Vector3 _tempStartLocalPos{0, 0, 0};
    eng::Vector3 _tempStartLocalRot{0, 0, 0};
    eng::Ref<eng::Transform> _tempParentTransform;
    eng::Ref<PipeFormer> _newRope;
    eng::Ref<eng::Renderer> _newRopeRenderer;
    bool _isPlay = false;
    eng::DataVerdict _data;
};

} // namespace game
