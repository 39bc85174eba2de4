/*
 * Supplies the steps from which a parts puzzle builds its deals, working on lists the puzzle owns.
 * Collect fills the lists, HandOver lays out a part and a second item, and Aim or AimForState
 * points a taken item at a holder. Deliver then strikes the part off, while Empty and EmptyAll put
 * holders back among the missing. The two "Curr" lists run in parallel, so every step that adds or
 * removes an entry does so in both. Most of the flow runs through event handlers, which hold Refs
 * because an item or holder may be gone when they fire.
 */
#include "game/mechanics/puzzle/PartsPuzzle.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/level/Pickup.h"
#include "game/mechanics/puzzle/IPartTray.h"
#include "game/mechanics/puzzle/PartTray.h"
#include "game/mechanics/triggers/MechHeader.h"
#include "game/mechanics/triggers/VariableButton.h"

namespace game::parts_puzzle {

namespace {

constexpr float TurnSeconds = 1.0f;
// Four quarter turns make a full circle, so TurnedState wraps at this count.
constexpr int StateCount = 4; // podium states

// Builds a handler that sets the block when it is run, not now; an item gone by then is ignored.
std::function<void()> SetBlocked(Pickup* item, bool blocked) {
    eng::Ref<Pickup> ref = item;
    return [ref, blocked] {
        if (ref) ref->forcedBlock = blocked;
    };
}

std::string NameOf(const eng::Component* c) { return "'" + c->GetGameObject()->GetName() + "'"; }

} // namespace

// Appends without clearing, so the lists should be empty beforehand. A holder without a Pickup
// still gets a null entry, which keeps the part lists in step with the holder lists.
void Collect(const eng::Component& puzzle, Lists lists) {
    for (MechHeader* holder : puzzle.GetComponentsInChildren<MechHeader>(false))
        lists.meches.emplace_back(holder);
    for (const auto& holder : lists.meches) {
        lists.mechesCurr.push_back(holder);
        Pickup* part = PartOf(holder.Get());
        lists.objIsNeed.emplace_back(part);
        lists.objIsNeedCurr.emplace_back(part);
        if (holder->putedObject) holder->putedObject->SetActive(false);
    }
}

Pickup* PartOf(const MechHeader* holder) {
    eng::GameObject* go = holder ? holder->putedObject.Get() : nullptr;
    return go ? go->GetComponent<Pickup>() : nullptr;
}

void CheckHolders(const eng::Component& puzzle, const StateCheck* states, std::vector<eng::DataIssue>& issues,
                  const MechHeader* extraHolder) {
    // With a count of 4 the messages read "(0 to 3)".
    const std::string range = states ? "(0 to " + std::to_string(states->count - 1) + ")" : "";
    if (states)
        for (size_t i = 0; i < states->entries.size(); ++i) {
            const MechState& entry = states->entries[i];
            const std::string field = "mechStates[" + std::to_string(i) + "]";
            if (!entry.Mech) issues.push_back({field + ".Mech", "set it to the holder the states are for"});
            if (entry.States.empty())
                issues.push_back({field + ".States", std::string("list the ") + states->element + " states " +
                                                         range + " in which the holder takes its part"});
            for (int state : entry.States)
                if (state < 0 || state >= states->count)
                    issues.push_back({field + ".States", std::to_string(state) + " is no " + states->element +
                                                             " state; use 0 to " +
                                                             std::to_string(states->count - 1)});
        }
    auto needsEntry = [&](const MechHeader* holder) {
        if (states && !EntryOf(states->entries, holder))
            issues.push_back({"mechStates", "holder " + NameOf(holder) + " has no entry: add one with the " +
                                                states->element + " states in which it takes its part"});
    };
    for (const MechHeader* holder : puzzle.GetComponentsInChildren<MechHeader>(false)) {
        if (!PartOf(holder))
            issues.push_back(
                {"", "holder " + NameOf(holder) +
                         " has no part: set its putedObject to the item (with a Pickup) it takes"});
        needsEntry(holder);
    }
    // The extra holder is checked for a state entry only, not for a part of its own.
    if (extraHolder) needsEntry(extraHolder);
}

void CheckSet(bool set, std::string field, std::string fix, std::vector<eng::DataIssue>& issues) {
    if (!set) issues.push_back({std::move(field), std::move(fix)});
}

// The result points into `states`, so it is valid only until that vector changes. Later entries
// for the same holder are ignored.
const MechState* EntryOf(const std::vector<MechState>& states, const MechHeader* holder) {
    for (const MechState& entry : states)
        if (entry.Mech.Get() == holder) return &entry;
    return nullptr;
}

// A holder without an entry accepts no state at all.
bool Accepts(const std::vector<MechState>& states, const MechHeader* holder, int state) {
    const MechState* entry = EntryOf(states, holder);
    return entry && std::find(entry->States.begin(), entry->States.end(), state) != entry->States.end();
}

// With partIndex 2 and emptyCount 5, a draw of 2 is thrown away and repeated until another index
// comes up. With one empty holder the loop is skipped, as it could never end.
int DrawOtherHolder(int partIndex, int emptyCount) {
    int index = eng::Random::Range(0, emptyCount);
    while (index == partIndex && emptyCount > 1)
        index = eng::Random::Range(0, emptyCount);
    return index;
}

// Also drops handlers added by LeaveWith or ExcludeEachOther when they sit on this list, so call
// it before those and not after.
void Replace(eng::EventList<>& list, std::initializer_list<std::function<void()>> handlers) {
    list.RemoveAllListeners();
    for (const auto& h : handlers)
        list.AddListener(h);
}

std::function<void()> PutToHandOf(Pickup* item) {
    eng::Ref<Pickup> ref = item;
    return [ref] {
        if (ref) ref->PutToHand();
    };
}

// These handlers are added to the lists, not swapped in, so whatever was attached to the move
// events before still runs.
void ExcludeEachOther(Pickup* a, Pickup* b) {
    a->OnHandStartMove.AddListener(SetBlocked(b, true));
    b->OnHandStartMove.AddListener(SetBlocked(a, true));
    a->OnHandStopMove.AddListener(SetBlocked(b, false));
    b->OnHandStopMove.AddListener(SetBlocked(a, false));
}

void LeaveWith(Pickup* taken, Pickup* other, IPartTray* tray) {
    eng::Ref<IPartTray> trayRef = tray;
    eng::Ref<Pickup> otherRef = other;
    taken->OnHandConnect.AddListener([trayRef, otherRef] {
        if (trayRef) trayRef->MoveEnd();
        if (otherRef) otherRef->TriggerComplete(false);
    });
}

// Part on blue and taken: true == true, so the red button. Part on blue but the second item taken
// from red: false == true, so the blue one.
bool OtherHandIsRed(bool partTaken, int partSide) { return partTaken == (partSide == part_tray::BlueSide); }

// Button and mesh are handled separately, so either may be unset without stopping the other.
void ArmButton(VariableButton* button, eng::MeshRenderer* mesh, eng::Material* material, MechColor color) {
    if (button) {
        button->TriggerRefresh();
        button->triggerColor = color;
    }
    if (mesh && material) mesh->SetSharedMaterial(material);
}

void TurnPodium(eng::Transform* podium, bool clockwise, std::function<void()> done) {
    eng::Vector3 angles = podium->GetLocalEulerAngles();
    angles.y += clockwise ? -90.0f : 90.0f;
    eng::Tweens::Rotate(podium, angles, TurnSeconds, eng::RotateMode::Fast).OnComplete(std::move(done));
}

// Clockwise from 3 gives 4, which wraps to 0; the other way from 0 gives -1, which wraps to 3.
int TurnedState(int state, bool clockwise) {
    state += clockwise ? 1 : -1;
    if (state < 0) return StateCount - 1;
    if (state >= StateCount) return 0;
    return state;
}

// The order of attaching sets the order of events. When the part is taken, onPartTaken runs before
// the tray leaves and the second item goes out of play. When the second item is taken, the tray
// leaves and the part goes out of play before onSecondTaken runs.
void HandOver(IPartTray* tray, Pickup* part, int side, std::function<void()> onPartTaken, Pickup* second,
              bool secondIsTnt, std::function<void()> onSecondTaken) {
    tray->SetDetails(part, side, false);
    Replace(part->OnHandConnect, {PutToHandOf(part), std::move(onPartTaken)});
    part->targetTrigger = nullptr;
    Replace(second->OnHandConnect, {PutToHandOf(second)});
    // The sides are 0 and 1, so 1 - side is the opposite one: a part on 1 puts this item on 0.
    tray->SetDetails(second, 1 - side, secondIsTnt);
    ExcludeEachOther(part, second);
    LeaveWith(part, second, tray);
    LeaveWith(second, part, tray);
    second->OnHandConnect.AddListener(std::move(onSecondTaken));
    tray->MoveMidl(second, part);
}

void AimForState(const std::vector<MechState>& states, int state, MechHeader* holder, Pickup* item,
                 bool needCheckState, std::function<void()>& onStartStateChange,
                 std::function<void()>& onStateChanged, std::function<void()> again) {
    eng::Ref<Pickup> itemRef = item;
    onStartStateChange = [itemRef] {
        if (itemRef) itemRef->targetTrigger = nullptr;
    };
    // Set before the state check, so an item refused in the present state gets another try after
    // the next turn.
    onStateChanged = std::move(again);
    if (needCheckState && !Accepts(states, holder, state)) {
        item->targetTrigger = nullptr;
        return;
    }
    Aim(holder, item);
}

// Overwrites the holder's putedObject, so from here on PartOf(holder) looks at this item. The
// holder copies the item's colour, so that must be set first, as Place does.
void Aim(MechHeader* holder, Pickup* item) {
    Replace(item->OnHandConnect, {PutToHandOf(item)});
    item->targetTrigger = holder;
    holder->putedObject = item->GetGameObject();
    holder->triggerColor = item->triggerColor;
    holder->RemoveBlocks();
}

// The holder is held by a Ref because `deliver` runs first and PutIn must still find it there.
void PrepareDelivery(MechHeader* holder, Pickup* part, std::function<void()> deliver) {
    Replace(part->OnHandConnect, {PutToHandOf(part)});
    eng::Ref<MechHeader> holderRef = holder;
    // Delivering starts the next deal before PutIn seats the part: the last part completes the puzzle
    // before the holder's OnPutIn.
    Replace(holder->OnHandConnect, {std::move(deliver), [holderRef] {
                                        if (holderRef) holderRef->PutIn();
                                    }});
}

// Part and holder go out of play even when the id turns out stale; only the lists are left
// untouched then.
bool Deliver(const eng::Component& puzzle, Lists lists, MechHeader* holder, Pickup* part, int id,
             bool logCount) {
    part->TriggerComplete(false);
    holder->TriggerComplete(false);
    part->forcedBlock = true;
    if (id < 0 || size_t(id) >= lists.mechesCurr.size() || size_t(id) >= lists.objIsNeedCurr.size()) {
        eng::Log::Error(puzzle.GetGameObject()->GetName() + ": delivered part " + std::to_string(id) +
                        " is not missing any more");
        return false;
    }
    // Both lists lose the same index: with holders A, B, C and id 1, A and C remain, each still
    // beside its own part. Entries after `id` move down one, so an index drawn before a delivery
    // must not be reused after it.
    lists.objIsNeedCurr.erase(lists.objIsNeedCurr.begin() + id);
    if (MechHeader* filled = lists.mechesCurr[size_t(id)].Get()) filled->TriggerComplete(false);
    if (logCount)
        eng::Log::Info("Count " + std::to_string(lists.mechesCurr.size()) + " id " + std::to_string(id));
    lists.mechesCurr.erase(lists.mechesCurr.begin() + id);
    return true;
}

// Clearing the TNT's move handlers removes those from ExcludeEachOther, so carrying it no longer
// blocks or frees the other item of the deal.
void PrepareExplosion(MechHeader* holder, Pickup* tnt, std::function<void()> explode) {
    holder->TriggerComplete(false);
    holder->OnHandStopMove.RemoveAllListeners();
    tnt->OnHandStartMove.RemoveAllListeners();
    tnt->OnHandStopMove.RemoveAllListeners();
    Replace(tnt->OnHandConnect, {PutToHandOf(tnt)});
    eng::Ref<MechHeader> holderRef = holder;
    Replace(holder->OnHandConnect, {std::move(explode), [holderRef] {
                                        if (holderRef) holderRef->PutIn();
                                    }});
}

// Each argument may be null. Without the TNT the effect plays wherever it already stands.
void Blast(Pickup* tnt, eng::ParticleSystem* effect, eng::Component* soundAt) {
    if (tnt) tnt->forcedBlock = true;
    if (effect) {
        if (tnt) effect->GetTransform()->SetPosition(tnt->GetTransform()->GetPosition());
        effect->GetGameObject()->SetActive(true);
        effect->Play();
    }
    if (soundAt)
        eng::AudioManager::Current().PlaySoundAt(eng::Sound<"Effect", "explosion">, soundAt->GetTransform());
}

// A shown part alone is not enough: Aim can give a holder an item that is still being carried, and
// such a holder is still listed in mechesCurr.
std::vector<MechHeader*> FilledHolders(Lists lists) {
    std::vector<MechHeader*> filled;
    for (const auto& holder : lists.meches) {
        if (!holder || !holder->putedObject || !holder->putedObject->ActiveInHierarchy()) continue;
        if (std::find(lists.mechesCurr.begin(), lists.mechesCurr.end(), holder) != lists.mechesCurr.end())
            continue;
        filled.push_back(holder.Get());
    }
    return filled;
}

// Adds holder and part at the end of both lists, so they share an index. The holder stays
// force-blocked until Aim frees it.
void Empty(Lists lists, MechHeader* holder) {
    holder->TriggerRefresh();
    lists.mechesCurr.emplace_back(holder);
    holder->forcedBlock = true;
    lists.objIsNeedCurr.emplace_back(PartOf(holder));
    if (holder->putedObject) holder->putedObject->SetActive(false);
}

// Parts come from objIsNeed, as recorded by Collect, and not from putedObject, which Aim may have
// changed. A holder that is gone is skipped in both lists, so their indexes still match.
void EmptyAll(Lists lists, const std::function<void(MechHeader*)>& each) {
    lists.mechesCurr.clear();
    lists.objIsNeedCurr.clear();
    for (size_t i = 0; i < lists.meches.size(); ++i) {
        MechHeader* holder = lists.meches[i].Get();
        if (!holder) continue;
        holder->TriggerRefresh();
        lists.mechesCurr.emplace_back(holder);
        holder->forcedBlock = true;
        lists.objIsNeedCurr.push_back(i < lists.objIsNeed.size() ? lists.objIsNeed[i] : eng::Ref<Pickup>());
        if (holder->putedObject) holder->putedObject->SetActive(false);
        if (each) each(holder);
    }
}

} // namespace game::parts_puzzle
