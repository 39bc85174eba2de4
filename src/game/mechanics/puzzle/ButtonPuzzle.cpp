#include "game/mechanics/puzzle/ButtonPuzzle.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "game/level/Pickup.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/puzzle/DetailsForPuzzle.h"
#include "game/mechanics/puzzle/PartTray.h"
#include "game/mechanics/triggers/MechHeader.h"
#include "game/mechanics/triggers/VariableButton.h"

namespace game {

namespace {

constexpr float TurnSeconds = 1.0f;
constexpr int StateCount = 4;

// Drops the handlers code attached to a list (the scene's stay) and attaches these, in order.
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

std::function<void()> SetBlocked(Pickup* item, bool blocked) {
    eng::Ref<Pickup> ref = item;
    return [ref, blocked] {
        if (ref) ref->forcedBlock = blocked;
    };
}

Pickup* PartOf(const MechHeader* holder) {
    eng::GameObject* go = holder->putedObject.Get();
    return go ? go->GetComponent<Pickup>() : nullptr;
}

} // namespace

void ButtonPuzzle::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    for (MechHeader* holder : GetComponentsInChildren<MechHeader>(false))
        meches.emplace_back(holder);
    for (const auto& holder : meches) {
        mechesCurr.push_back(holder);
        Pickup* part = PartOf(holder.Get());
        objIsNeed.emplace_back(part);
        objIsNeedCurr.emplace_back(part);
        if (holder->putedObject) holder->putedObject->SetActive(false);
    }
    StartDeal();
}

std::vector<eng::DataIssue> ButtonPuzzle::CheckData() const {
    std::vector<eng::DataIssue> issues;
    auto require = [&](bool set, const char* field, const char* what) {
        if (!set) issues.push_back({field, std::string("set it to ") + what});
    };
    require(bool(blueBtn), "blueBtn", "the blue hand's button that turns the podium");
    require(bool(redBtn), "redBtn", "the red hand's button that turns the podium");
    require(bool(podium), "podium", "the transform the buttons turn");
    require(bool(tnt), "tnt", "the TNT item dealt beside every part");
    require(bool(details), "details", "the tray that carries the parts (its DetailsForPuzzle)");
    require(bool(action), "action", "the ActionObject whose OnComplete the solved puzzle raises");
    for (size_t i = 0; i < mechStates.size(); ++i) {
        const std::string entry = "mechStates[" + std::to_string(i) + "]";
        if (!mechStates[i].Mech)
            issues.push_back({entry + ".Mech", "set it to the holder the states are for"});
        if (mechStates[i].States.empty())
            issues.push_back({entry + ".States", "list the podium states (0 to 3) in which the holder takes "
                                                 "its part"});
        for (int state : mechStates[i].States)
            if (state < 0 || state >= StateCount)
                issues.push_back(
                    {entry + ".States", std::to_string(state) + " is no podium state; use 0 to 3"});
    }
    for (MechHeader* holder : GetComponentsInChildren<MechHeader>(false)) {
        const std::string name = "holder '" + holder->GetGameObject()->GetName() + "'";
        if (!PartOf(holder))
            issues.push_back(
                {"", name + " has no part: set its putedObject to the item (with a Pickup) it takes"});
        if (std::none_of(mechStates.begin(), mechStates.end(),
                         [holder](const MechState& s) { return s.Mech.Get() == holder; }))
            issues.push_back({"mechStates", name +
                                                " has no entry: add one with the podium states in which it "
                                                "takes its part"});
    }
    return issues;
}

void ButtonPuzzle::StartDeal() { StartCoroutine(Spawn()); }

eng::Routine ButtonPuzzle::Spawn() {
    if (blueBtn) blueBtn->TriggerComplete(false);
    if (redBtn) redBtn->TriggerComplete(false);
    if (objIsNeedCurr.empty()) {
        if (action) action->OnComplete.Invoke();
        co_return;
    }
    co_await eng::WaitWhile([this] { return details && details->move; });

    const int randObjNeed = eng::Random::Range(0, int(objIsNeedCurr.size()));
    const int rand = eng::Random::Range(0, 2);
    Pickup* part = objIsNeedCurr[size_t(randObjNeed)].Get();
    MechHeader* partHolder = mechesCurr[size_t(randObjNeed)].Get();
    Pickup* bomb = tnt.Get();
    if (!part || !partHolder || !bomb || !details) co_return; // level data names every one of these
    details->SetDetails(part, rand, false);

    // With only one empty holder left the TNT aims at the part's own holder.
    int randMech = eng::Random::Range(0, int(mechesCurr.size()));
    while (randMech == randObjNeed && mechesCurr.size() > 1)
        randMech = eng::Random::Range(0, int(mechesCurr.size()));
    eng::Log::Info("randMechdontOccupied = " + std::to_string(randMech));
    MechHeader* tntHolder = mechesCurr[size_t(randMech)].Get();

    eng::Ref<Pickup> partRef = part, bombRef = bomb;
    eng::Ref<MechHeader> partHolderRef = partHolder, tntHolderRef = tntHolder;
    Replace(part->OnHandConnect,
            {PutToHandOf(part),
             eng::WeakCallback(this,
                               [partHolderRef, partRef, randObjNeed](ButtonPuzzle& self) {
                                   if (partHolderRef && partRef)
                                       self.TrueDetails(partHolderRef.Get(), partRef.Get(), randObjNeed);
                               }),
             eng::WeakCallback(this,
                               [partHolderRef, partRef](ButtonPuzzle& self) {
                                   if (partHolderRef && partRef)
                                       self.SetMech(partHolderRef.Get(), partRef.Get(), true);
                               }),
             eng::WeakCallback(this, [rand](ButtonPuzzle& self) { self.ArmButton(true, rand); })});
    part->targetTrigger = nullptr;

    Replace(bomb->OnHandConnect, {PutToHandOf(bomb)});
    details->SetDetails(bomb, 1 - rand, true);

    // A hand on its way to one item keeps the other hand off the other one.
    part->OnHandStartMove.AddListener(SetBlocked(bomb, true));
    bomb->OnHandStartMove.AddListener(SetBlocked(part, true));
    part->OnHandStopMove.AddListener(SetBlocked(bomb, false));
    bomb->OnHandStopMove.AddListener(SetBlocked(part, false));

    eng::Ref<DetailsForPuzzle> tray = details;
    part->OnHandConnect.AddListener([tray, bombRef] {
        if (tray) tray->MoveEnd();
        if (bombRef) bombRef->TriggerComplete(false);
    });
    bomb->OnHandConnect.AddListener([tray, partRef] {
        if (tray) tray->MoveEnd();
        if (partRef) partRef->TriggerComplete(false);
    });
    bomb->OnHandConnect.AddListener(
        eng::WeakCallback(this, [bombRef, tntHolderRef, rand](ButtonPuzzle& self) {
            if (!bombRef || !tntHolderRef) return;
            self.SetMech(tntHolderRef.Get(), bombRef.Get(), false);
            self.TntDitanete(tntHolderRef.Get(), bombRef.Get());
            self.ArmButton(false, rand);
        }));

    details->MoveMidl(bomb, part);
}

void ButtonPuzzle::SetMech(MechHeader* holder, Pickup* item, bool needCheckState) {
    eng::Ref<MechHeader> holderRef = holder;
    eng::Ref<Pickup> itemRef = item;
    _onStartStateChange = [itemRef] {
        if (itemRef) itemRef->targetTrigger = nullptr;
    };
    _onStateChanged = eng::WeakCallback(this, [holderRef, itemRef, needCheckState](ButtonPuzzle& self) {
        if (holderRef && itemRef) self.SetMech(holderRef.Get(), itemRef.Get(), needCheckState);
    });
    if (needCheckState && !Accepts(holder, _state)) {
        // A hand holding it only shakes until a turn brings an accepted state.
        item->targetTrigger = nullptr;
        return;
    }
    Replace(item->OnHandConnect, {PutToHandOf(item)});
    item->targetTrigger = holder;
    holder->putedObject = item->GetGameObject();
    holder->triggerColor = item->triggerColor;
    holder->RemoveBlocks();
}

void ButtonPuzzle::TrueDetails(MechHeader* holder, Pickup* part, int id) {
    Replace(part->OnHandConnect, {PutToHandOf(part)});
    eng::Ref<MechHeader> holderRef = holder;
    eng::Ref<Pickup> partRef = part;
    // Delivering starts the next deal before PutIn seats the part: the last part completes the
    // puzzle before the holder's OnPutIn.
    Replace(holder->OnHandConnect, {eng::WeakCallback(this,
                                                      [holderRef, partRef, id](ButtonPuzzle& self) {
                                                          if (holderRef && partRef)
                                                              self.Deliver(holderRef.Get(), partRef.Get(),
                                                                           id);
                                                      }),
                                    [holderRef] {
                                        if (holderRef) holderRef->PutIn();
                                    }});
}

void ButtonPuzzle::Deliver(MechHeader* holder, Pickup* part, int id) {
    part->TriggerComplete(false);
    holder->TriggerComplete(false);
    part->forcedBlock = true;
    if (id < 0 || size_t(id) >= mechesCurr.size() || size_t(id) >= objIsNeedCurr.size()) {
        eng::Log::Error("ButtonPuzzle '" + GetGameObject()->GetName() + "': delivered part " +
                        std::to_string(id) + " is not missing any more");
        return;
    }
    objIsNeedCurr.erase(objIsNeedCurr.begin() + id);
    if (mechesCurr[size_t(id)]) mechesCurr[size_t(id)]->TriggerComplete(false);
    eng::Log::Info("Count " + std::to_string(mechesCurr.size()) + " id " + std::to_string(id));
    mechesCurr.erase(mechesCurr.begin() + id);
    StartDeal();
}

void ButtonPuzzle::TntDitanete(MechHeader* holder, Pickup* tntItem) {
    holder->TriggerComplete(false);
    holder->OnHandStopMove.RemoveAllListeners();
    tntItem->OnHandStartMove.RemoveAllListeners();
    tntItem->OnHandStopMove.RemoveAllListeners();
    Replace(tntItem->OnHandConnect, {PutToHandOf(tntItem)});
    eng::Ref<MechHeader> holderRef = holder;
    Replace(holder->OnHandConnect, {eng::WeakCallback(this, &ButtonPuzzle::Explode), [holderRef] {
                                        if (holderRef) holderRef->PutIn();
                                    }});
}

void ButtonPuzzle::Explode() {
    Pickup* bomb = tnt.Get();
    if (bomb) bomb->forcedBlock = true;
    if (eng::ParticleSystem* fx = explosive.Get()) {
        if (bomb) fx->GetTransform()->SetPosition(bomb->GetTransform()->GetPosition());
        fx->GetGameObject()->SetActive(true);
        fx->Play();
    }
    eng::AudioManager::Current().PlaySoundAt("Effect", GetTransform(), 1.0f, 1.0f, 0.0f, "explosion");

    for (const auto& holder : meches) {
        if (!holder || !holder->putedObject || !holder->putedObject->ActiveInHierarchy()) continue;
        if (std::find(mechesCurr.begin(), mechesCurr.end(), holder) != mechesCurr.end()) continue;
        // The first fitted part is thrown out and is missing again.
        holder->TriggerRefresh();
        mechesCurr.push_back(holder);
        holder->forcedBlock = true;
        objIsNeedCurr.emplace_back(PartOf(holder.Get()));
        holder->putedObject->SetActive(false);
        break;
    }
    StartDeal();
}

void ButtonPuzzle::ArmButton(bool partTaken, int partSide) {
    const bool red = partTaken == (partSide == part_tray::BlueSide);
    VariableButton* button = red ? redBtn.Get() : blueBtn.Get();
    eng::MeshRenderer* mesh = red ? redBtnMesh.Get() : blueBtnMesh.Get();
    eng::Material* material = red ? redHandMaterial.Get() : blueHandMaterial.Get();
    if (button) button->TriggerRefresh();
    if (mesh && material) mesh->SetSharedMaterial(material);
}

bool ButtonPuzzle::Accepts(const MechHeader* holder, int state) const {
    for (const MechState& entry : mechStates)
        if (entry.Mech.Get() == holder)
            return std::find(entry.States.begin(), entry.States.end(), state) != entry.States.end();
    return false;
}

void ButtonPuzzle::Rotate(bool clockwise) {
    if (_isRotate) return;
    if (!podium) return;
    if (_onStartStateChange) _onStartStateChange();
    _isRotate = true;
    eng::Vector3 angles = podium->GetLocalEulerAngles();
    angles.y += clockwise ? -90.0f : 90.0f;
    eng::Tweens::Rotate(podium.Get(), angles, TurnSeconds, eng::RotateMode::Fast)
        .OnComplete(eng::WeakCallback(this, [clockwise](ButtonPuzzle& self) {
            int state = self._state + (clockwise ? 1 : -1);
            if (state < 0) state = StateCount - 1;
            if (state >= StateCount) state = 0;
            self._state = state;
            self._isRotate = false;
            if (self._onStateChanged) self._onStateChanged();
        }));
}

void ButtonPuzzle::Block(Pickup* item) {
    if (item) item->forcedBlock = true;
}

void ButtonPuzzle::UnBlock(Pickup* item) {
    if (item) item->forcedBlock = false;
}

ENG_REFLECT(ButtonPuzzle, eng::Component) {
    ENG_FIELD(blueBtn);
    ENG_FIELD(redBtn);
    ENG_FIELD(blueBtnMesh);
    ENG_FIELD(redBtnMesh);
    ENG_FIELD(redHandMaterial);
    ENG_FIELD(blueHandMaterial);
    ENG_FIELD(podium);
    ENG_FIELD(mechStates);
    ENG_FIELD(meches);
    ENG_FIELD(mechesCurr);
    ENG_FIELD(objIsNeed);
    ENG_FIELD(objIsNeedCurr);
    ENG_FIELD(explosive);
    ENG_FIELD(tnt);
    ENG_FIELD(details);
    ENG_FIELD(action);
    ENG_METHOD(Rotate);
    ENG_METHOD(Block);
    ENG_METHOD(UnBlock);
}

ENG_REFLECT_NESTED(ButtonPuzzle, MechState, eng::Record) {
    ENG_FIELD(States);
    ENG_FIELD(Mech);
}

} // namespace game
