/*
 * Tracks the hand attached to a trigger and takes the trigger out of its room once it is used up.
 * Completion runs from CounterReducer or TriggerComplete into Complete, which tells the level
 * controller first, then the listeners, then walks the related triggers with a shared path that
 * stops cycles. _isDeactivated links triggers to each other: Complete sets it, TriggerRefresh
 * clears it and BlockersFinished reads it on the blocking triggers. _blockReturn holds an attached
 * hand in place until SetIsBlockedReturnHand(false) lets it go.
 */
#include "game/level/MechTrigger.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataCheck.h"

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

// _blockReturn is stored before ReturnHand runs because ReturnHand tests it: with true the last
// call does nothing, with false it sends the hand home. Freeing fires OnHandReturn even when no
// hand is attached.
void MechTrigger::SetIsBlockedReturnHand(bool value) {
    if (Hand* hand = _connectedHand.Get()) hand->BlockHand(value);
    _blockReturn = value;
    if (!value) OnHandReturn.Invoke();
    ReturnHand();
}

Hand* MechTrigger::ConnectedHand() const { return _connectedHand.Get(); }

void MechTrigger::SetConnectedHand(Hand* hand) { _connectedHand = hand; }

// With useCounter 2 the first call leaves 1 and the second reaches 0 and completes. The count
// stays at 0, so a later call completes the trigger again.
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
    std::vector<const MechTrigger*> path;
    Complete(withEvent, path);
}

void MechTrigger::Complete(bool withEvent, std::vector<const MechTrigger*>& path) {
    // Set before any listener runs, so triggers blocked by this one already count it as finished
    // when OnTriggerComplete fires.
    _isDeactivated = true;
    if (GameController* gc = _gameController.Get()) {
        gc->RemoveTrigger(this);
        // A finish trigger solves the room even when withEvent is false; only the listeners and
        // the related triggers are left out then.
        if (finishTrigger) gc->StageComplete(0.0f);
    }
    if (!withEvent) return;
    OnTriggerComplete.Invoke();
    // The path holds just the chain above the current trigger, as each one is popped when its
    // branch ends. If A relates to B and C, and both relate to D, D is reached with A, B and then
    // with A, C, so it completes twice and is no cycle.
    path.push_back(this);
    // Copied: listeners may change the list while the cascade runs.
    std::vector<eng::Ref<MechTrigger>> related = relatedTriggers;
    for (const auto& ref : related) {
        MechTrigger* next = ref.Get();
        if (!next) continue;
        // Only a trigger still completing up the chain stops the walk: a cycle would never end.
        if (auto on = std::find(path.begin(), path.end(), next); on != path.end()) {
            // Only the part from the repeated trigger on is the cycle: with path A, B, C and C
            // relating to B, the slice is B, C and the log reads "B -> C -> B".
            next->ReportCycle(std::vector<const MechTrigger*>(on, path.end()));
            continue;
        }
        next->Complete(true, path);
    }
    path.pop_back();
}

void MechTrigger::ReportCycle(const std::vector<const MechTrigger*>& path) {
    if (_cycleReported) return;
    _cycleReported = true;
    std::string names;
    for (const MechTrigger* t : path)
        names += t->GetGameObject()->GetName() + " -> ";
    eng::Log::Error("MechTrigger '" + GetGameObject()->GetName() + "': related triggers form a cycle (" +
                    names + GetGameObject()->GetName() +
                    "); it is not completed again; remove one of these relations");
}

namespace {
// The related triggers from `from` back to `start`, as "A -> B -> A", or empty when there is no way back.
std::string WayBack(const MechTrigger* start, const MechTrigger* from,
                    std::vector<const MechTrigger*>& seen) {
    for (const auto& ref : from->relatedTriggers) {
        const MechTrigger* next = ref.Get();
        if (!next) continue;
        if (next == start)
            return from->GetGameObject()->GetName() + " -> " + start->GetGameObject()->GetName();
        // seen is shared by all branches, so a trigger is expanded at most once and the search
        // ends even in a cycle that does not contain start.
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
        seen.push_back(next);
        if (std::string rest = WayBack(start, next, seen); !rest.empty())
            return from->GetGameObject()->GetName() + " -> " + rest;
    }
    return {};
}

} // namespace

std::vector<eng::DataIssue> MechTrigger::CheckData() const {
    std::vector<eng::DataIssue> issues;
    eng::CheckEntries(blockTriggers, "blockTriggers", "a trigger that must finish first", issues);
    eng::CheckEntries(relatedTriggers, "relatedTriggers", "a trigger to complete with this one", issues);
    if (std::any_of(blockTriggers.begin(), blockTriggers.end(),
                    [this](const eng::Ref<MechTrigger>& t) { return t.Get() == this; }))
        issues.push_back(
            {"blockTriggers", "it lists the trigger itself, which then can never be used; remove it"});
    std::vector<const MechTrigger*> seen;
    if (std::string cycle = WayBack(this, this, seen); !cycle.empty())
        issues.push_back({"relatedTriggers",
                          "completing it leads back to it (" + cycle + "); remove one of these relations"});
    if (useCounter < -1)
        issues.push_back({"useCounter", std::to_string(useCounter) +
                                            " is no count of uses; set -1 for unlimited, or 0 or more"});
    return issues;
}

// Adds the trigger only if the list lacks it, then sorts, since the append alone would ignore
// priority. useCounter is left as it is, so a trigger that ran down to 0 completes again at its
// next use.
void MechTrigger::TriggerRefresh() {
    _isDeactivated = false;
    Stage* stage = GetComponentInParent<Stage>(true);
    if (!stage) return;
    for (const auto& t : stage->mechTriggers)
        if (t.Get() == this) return;
    stage->mechTriggers.emplace_back(this);
    stage->Sort();
}

// While returning is blocked the link is kept, so OnHandStay goes on firing; clearing it at the
// end is what stops that.
void MechTrigger::ReturnHand() {
    Hand* hand = _connectedHand.Get();
    if (!hand || _blockReturn) return;
    hand->ReturnHand();
    _connectedHand = nullptr;
}

eng::Transform* MechTrigger::HandTargetOrSelf() const {
    return handTarget ? handTarget.Get() : GetTransform();
}

// Empty entries are skipped and an empty list gives true. forcedBlock is not looked at here, so a
// caller has to test it separately.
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
