/*
 * Shows the bridge puzzle in the scene and feeds its controls to the rules. Start checks the
 * designer data, copies it into a BridgeRules value and passes this component as its Show; from
 * then on the copy holds the live state, while `bridges` keeps the starting values. SelectNext and
 * UseBridge go to the rules, which call back Turn, Slide or DriveHome. Each of these starts a
 * tween whose end is reported to the rules, and that report can release the lock on UseBridge and
 * set off the next step.
 */
#include "game/mechanics/bridge/BridgeHelper.h"

#include <string>

#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/mechanics/spawners/BoxTriggerKinematic.h"
#include "game/mechanics/spawners/ObjectSpawner.h"

namespace game {

namespace {
std::string Item(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }
} // namespace

// The rules are built from data that passed the check, so the methods below index bridges and
// slots without range tests. With bad data `_ready` stays false and both controls do nothing.
void BridgeHelper::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    _rules = StartingRules(this);
    _ready = true;
    _rules.Begin();
}

BridgeRules BridgeHelper::StartingRules(BridgeRules::Show* show) const {
    return StartingRules(show, BridgeRules::Mends{});
}

// The aggregates are filled by position: reordering the fields of BridgeRules::Bridge could swap
// values here, such as IsUp and DirectionForward, without a compile error. The fields not listed
// keep their defaults, and the constructor derives the state from IsUp.
BridgeRules BridgeHelper::StartingRules(BridgeRules::Show* show, BridgeRules::Mends mends) const {
    std::vector<BridgeRules::Bridge> state;
    for (const Bridge& b : bridges)
        state.push_back(
            {b.StartPos, b.CurPos, b.IsUp, b.DirectionForward, b.HasBox, b.CanSelect, b.CicleCount});
    std::vector<BridgeRules::Slot> slots;
    for (const BridgesPos& p : bridgesPoses)
        slots.push_back({p.IsEmpty, p.DropBoxPos});
    return BridgeRules(std::move(state), std::move(slots), show, mends);
}

std::vector<eng::DataIssue> BridgeHelper::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (int(bridges.size()) != BridgeRules::BridgeCount)
        issues.push_back({"bridges", "set exactly three bridges: the puzzle is built for three, it has " +
                                         std::to_string(bridges.size())});
    if (!cubeSpawner) issues.push_back({"cubeSpawner", "set it to the spawner that drops the boxes"});
    const int slotCount = int(bridgesPoses.size());
    bool anyDrop = false;
    for (const BridgesPos& p : bridgesPoses)
        anyDrop = anyDrop || p.DropBoxPos;
    if (!anyDrop) issues.push_back({"bridgesPoses", "mark the slot under the box spawner as DropBoxPos"});

    std::vector<int> standing(size_t(slotCount), -1); // the lowered bridge in each slot
    for (size_t i = 0; i < bridges.size(); ++i) {
        const Bridge& b = bridges[i];
        const std::string at = Item("bridges", i);
        if (!b.BridgeTransform)
            issues.push_back(
                {at + ".BridgeTransform", "set it to the bridge's object that slides along the rail"});
        if (!b.BridgeRig)
            issues.push_back({at + ".BridgeRig", "set it to the body that turns to lower the bridge"});
        if (!b.BoxTrigger) issues.push_back({at + ".BoxTrigger", "set it to the box zone on the bridge"});
        const std::string range = "set it to a slot of bridgesPoses, 0 to " + std::to_string(slotCount - 1);
        if (b.StartPos < 0 || b.StartPos >= slotCount) issues.push_back({at + ".StartPos", range});
        if (b.CurPos < 0 || b.CurPos >= slotCount) {
            issues.push_back({at + ".CurPos", range});
            // An index outside the rail must not reach `standing` below.
            continue;
        }
        // A raised bridge occupies no slot, so it may share its CurPos with another bridge.
        if (b.IsUp) continue;
        int& other = standing[size_t(b.CurPos)];
        if (other >= 0)
            issues.push_back({at + ".CurPos", "bridges " + std::to_string(other) + " and " +
                                                  std::to_string(i) + " both stand lowered in slot " +
                                                  std::to_string(b.CurPos) + "; move one of them"});
        else
            other = int(i);
    }
    for (int s = 0; s < slotCount; ++s) {
        const bool occupied = standing[size_t(s)] >= 0;
        // IsEmpty and `occupied` must be opposites. If bridge 1 stands lowered in slot 2 and that
        // slot has IsEmpty true, both are true, the test fails and the issue is added.
        if (bridgesPoses[size_t(s)].IsEmpty != occupied) continue;
        issues.push_back({Item("bridgesPoses", size_t(s)) + ".IsEmpty",
                          occupied ? "set it to false: bridge " + std::to_string(standing[size_t(s)]) +
                                         " stands lowered here"
                                   : "set it to true: no lowered bridge stands here"});
    }
    return issues;
}

void BridgeHelper::SelectNext() {
    if (_ready) _rules.SelectNext();
}

void BridgeHelper::UseBridge() {
    if (_ready) _rules.UseBridge();
}

// The angle is added to the current one, so lowering by +100 and raising by -100 cancel out.
// Without a body the end is reported at once; otherwise the rules would go on counting a running
// animation and UseBridge would stay locked.
void BridgeHelper::Turn(int bridge, bool lower) {
    eng::Rigidbody* rig = bridges[size_t(bridge)].BridgeRig.Get();
    auto ended = eng::WeakCallback(this, [bridge](BridgeHelper& self) { self._rules.TurnEnded(bridge); });
    if (!rig) return ended();
    const float degrees = lower ? BridgeRules::TurnDegrees : -BridgeRules::TurnDegrees;
    eng::Tweens::LocalRotate(rig->GetTransform(), {0, 0, degrees}, BridgeRules::TurnSeconds,
                             eng::RotateMode::LocalAxisAdd)
        .OnComplete(ended);
}

// The rules have already checked that `slot` is on the rail and marked it occupied, so only the
// movement is left to do here.
void BridgeHelper::Slide(int bridge, int slot) {
    eng::Transform* t = bridges[size_t(bridge)].BridgeTransform.Get();
    auto ended = eng::WeakCallback(this, [bridge](BridgeHelper& self) { self._rules.SlideEnded(bridge); });
    if (!t) return ended();
    eng::Tweens::LocalMove(t, bridgesPoses[size_t(slot)].Position, BridgeRules::SlideSeconds)
        .OnComplete(ended);
}

// StartPos comes from the designer data, which agrees with the rules because they never change it.
// The end is due 1.5 s after the call: 0.5 s of delay plus 1 s of travel.
void BridgeHelper::DriveHome(int bridge) {
    const Bridge& b = bridges[size_t(bridge)];
    auto ended = eng::WeakCallback(this, [bridge](BridgeHelper& self) { self._rules.HomeEnded(bridge); });
    if (!b.BridgeTransform) return ended();
    eng::Tweens::LocalMove(b.BridgeTransform.Get(), bridgesPoses[size_t(b.StartPos)].Position,
                           BridgeRules::HomeSeconds)
        .SetDelay(BridgeRules::HomeDelay)
        .OnComplete(ended);
}

// The bridge index is not needed: one spawner serves every bridge, and the rules call this when a
// bridge has come to rest on a drop slot.
void BridgeHelper::DropBox(int) {
    if (cubeSpawner) cubeSpawner->SpawnObject();
}

void BridgeHelper::ReleaseBoxes(int bridge) {
    if (BoxTriggerKinematic* zone = bridges[size_t(bridge)].BoxTrigger.Get()) zone->ReleaseBoxes();
}

// A missing material or renderer leaves the bridge looking as it did; the choice itself is kept in
// the rules.
void BridgeHelper::Highlight(int bridge, bool chosen) {
    const Bridge& b = bridges[size_t(bridge)];
    eng::Material* material = chosen ? bridgeSelectedMaterial.Get() : b.defaultMaterial.Get();
    if (b.bridgeRenderer && material) b.bridgeRenderer->SetSharedMaterial(material);
}

void BridgeHelper::AllBoxesDropped() { OnAllBoxDroped.Invoke(); }

ENG_REFLECT(BridgeHelper, eng::Component) {
    ENG_FIELD(OnAllBoxDroped);
    ENG_FIELD(bridges);
    ENG_FIELD(bridgesPoses);
    ENG_FIELD(bridgeSelectedMaterial);
    ENG_FIELD(cubeSpawner);
    ENG_METHOD(SelectNext);
    ENG_METHOD(UseBridge);
}

ENG_REFLECT_NESTED(BridgeHelper, BridgesPos, eng::Record) {
    ENG_FIELD(Position);
    ENG_FIELD(IsEmpty);
    ENG_FIELD(DropBoxPos);
}

ENG_REFLECT_NESTED(BridgeHelper, Bridge, eng::Record) {
    ENG_FIELD(BridgeTransform);
    ENG_FIELD(BridgeRig);
    ENG_FIELD(defaultMaterial);
    ENG_FIELD(bridgeRenderer);
    ENG_FIELD(StartPos);
    ENG_FIELD(CurPos);
    ENG_FIELD(IsUp);
    ENG_FIELD(DirectionForward);
    ENG_FIELD(HasBox);
    ENG_FIELD(CanSelect);
    ENG_FIELD(CicleCount);
    ENG_FIELD(BoxTrigger);
}

} // namespace game
