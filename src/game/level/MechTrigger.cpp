#include "game/level/MechTrigger.h"

#include <algorithm>

#include "game/level/GameController.h"
#include "game/level/Stage.h"
#include "game/player/Hand.h"

namespace game {

void MechTrigger::Awake() {
    // Rooms are built under the level controller; the root normally holds it.
    eng::Transform* root = GetTransform()->GetRoot();
    GameController* gc = root->GetComponent<GameController>();
    if (!gc) gc = GetComponentInParent<GameController>(true);
    _gameController = gc;
}

void MechTrigger::Update() {
    if (_connectedHand) OnHandStay.Invoke();
}

void MechTrigger::SetIsBlockedReturnHand(bool value) {
    if (Hand* hand = _connectedHand.Get()) hand->BlockHand(value);
    _blockReturn = value;
    if (!value) OnHandReturn.Invoke();
    ReturnHand();
}

Hand* MechTrigger::ConnectedHand() const { return _connectedHand.Get(); }

void MechTrigger::SetConnectedHand(Hand* hand) { _connectedHand = hand; }

void MechTrigger::CounterReducer() {
    if (useCounter == -1) return;
    if (useCounter > 0) {
        --useCounter;
        if (useCounter == 0) TriggerComplete(true);
        return;
    }
    TriggerComplete(true);
}

void MechTrigger::TriggerComplete(bool withEvent) {
    std::vector<const MechTrigger*> cascade;
    Complete(withEvent, cascade);
}

void MechTrigger::Complete(bool withEvent, std::vector<const MechTrigger*>& cascade) {
    cascade.push_back(this);
    _isDeactivated = true;
    if (GameController* gc = _gameController.Get()) {
        gc->RemoveTrigger(this);
        if (finishTrigger) gc->StageComplete(0.0f);
    }
    if (!withEvent) return;
    OnTriggerComplete.Invoke();
    // Copied: listeners may change the list while the cascade runs.
    std::vector<eng::Ref<MechTrigger>> related = relatedTriggers;
    for (const auto& ref : related) {
        MechTrigger* next = ref.Get();
        if (!next) continue;
        // Designer data may relate triggers in a circle; each completes once per cascade.
        if (std::find(cascade.begin(), cascade.end(), next) != cascade.end()) continue;
        next->Complete(true, cascade);
    }
}

void MechTrigger::TriggerRefresh() {
    _isDeactivated = false;
    Stage* stage = GetComponentInParent<Stage>(true);
    if (!stage) return;
    for (const auto& t : stage->mechTriggers)
        if (t.Get() == this) return;
    stage->mechTriggers.emplace_back(this);
    stage->Sort();
}

void MechTrigger::ReturnHand() {
    Hand* hand = _connectedHand.Get();
    if (!hand || _blockReturn) return;
    hand->ReturnHand();
    _connectedHand = nullptr;
}

eng::Transform* MechTrigger::HandTargetOrSelf() const {
    return handTarget ? handTarget.Get() : GetTransform();
}

bool MechTrigger::BlockersFinished() const {
    for (const auto& blocker : blockTriggers)
        if (blocker && !blocker->IsDeactivated()) return false;
    return true;
}

ENG_REFLECT(MechTrigger, eng::Component) {
    ENG_FIELD(initializeOnStart);
    ENG_FIELD(triggerColor);
    ENG_FIELD(handTarget);
    ENG_FIELD(priority);
    ENG_FIELD(useCounter);
    ENG_FIELD(blockTriggers);
    ENG_FIELD(forcedBlock);
    ENG_FIELD(relatedTriggers);
    ENG_FIELD(finishTrigger);
    ENG_FIELD(useFistAnimation);
    ENG_FIELD(OnHandConnect);
    ENG_FIELD(OnHandStay);
    ENG_FIELD(OnHandReturn);
    ENG_FIELD(OnHandAlredyReturn);
    ENG_FIELD(OnTriggerComplete);
    ENG_FIELD(OnUse);
    ENG_FIELD(OnHandStartMove);
    ENG_FIELD(OnHandStopMove);
    ENG_FIELD(isBlockedUse);
    ENG_METHOD(SetIsBlockedReturnHand);
    ENG_METHOD(SetUseBlock);
    ENG_METHOD(SetForcedBlock);
    ENG_METHOD(RemoveBlocks);
    ENG_METHOD(ForceBlock);
    ENG_METHOD(ChangeTriggerColor);
    ENG_METHOD(CounterReducer);
    ENG_METHOD(TriggerComplete);
    ENG_METHOD(TriggerRefresh);
    ENG_METHOD(ReturnHand);
}

} // namespace game
