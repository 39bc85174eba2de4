#pragma once
// HandHookObj: a claw crane. A hook on a rope goes down, its claws grip, and
// the first completion prop (ActionObject) that the grab volume touches is
// caught as the key: it is pulled to `center`, the crane's buttons leave
// play, and the key completes at the end of every cycle that ends while it
// is held. One cycle at a time:
//   Activate:     down to a fixed depth, grip, back up to a fixed height
//   ActivateDown: down to _targetY, grip, stay down
//   ActivateUp:   back up to where the hook started
// The grab volume is off while the crane travels and comes on 0.4 s into a
// grip. It must be a trigger collider on this object: the catch listens to
// this object's contacts.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"

namespace eng {
class Collider;
}

namespace game {

class ActionObject;
class VariableButton;

class HandHookObj : public eng::Component {
    ENG_TYPE(HandHookObj)
public:
    // Designer data
    eng::Ref<eng::Transform> hookObj;                // moved along its local y
    std::vector<eng::Ref<eng::Transform>> hookClaws; // turned about their local x
    eng::Ref<eng::Transform> rope;                   // scaled along its local y with the hook's travel
    eng::Ref<eng::Collider> handCollider;            // the grab volume: a trigger on this object
    std::vector<eng::Ref<VariableButton>> buttons;   // the hand targets that drive the crane
    eng::Ref<eng::Transform> center;                 // where a caught key is held
    float _targetY = 0.0f;                           // the hook's local y for ActivateDown

    // Lifecycle
    // Remembers the hook's height as the top of ActivateUp.
    void Start() override;
    // Catches the first completion prop that stays in the grab volume.
    void OnTriggerStay(eng::Collider* other) override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations (ignored while a cycle runs)
    void Activate();
    void ActivateDown();
    void ActivateUp();
    // Allows a new cycle at once.
    void RePlayed() { _isPlayed = false; }
    // Lets go of the key in the game's sense only: it stays where it is, under `center`.
    void DropKey() { _hasKey = false; }
    // Every claw to 0 degrees in 1 s.
    void OpenClaw();
    // Every claw's tweens stopped, then to 25 degrees in 0.5 s; the grab volume comes on.
    void CloseClaw();

    // State
    bool IsPlayed() const { return _isPlayed; }
    bool HasKey() const { return _hasKey; }
    ActionObject* Key() const { return actionObject1.Get(); }

private:
    // Cycle steps
    bool BeginCycle();
    eng::Tween Travel(float ropeScaleY, float hookY);
    eng::Sequence Grip();
    void TurnClaws(float angle, float seconds);
    void EndCycle();
    void Catch(ActionObject* key);
    bool Assembled() const;
    bool Holding() const;

    bool _isPlayed = false;
    bool _hasKey = false;
    float _startY = 0.0f;
    eng::Ref<ActionObject> actionObject1;
};

} // namespace game
