/*
 * Fills three containers frame by frame from one coroutine and raises a key with the right one's
 * level. StartWater starts Flow, which calls FlowStep to change the levels and place the key, then
 * FreedKey to see whether it may end. StopWater only turns _waterMove off, after which FlowStep
 * levels left against right. The containers hold the levels, so a restart goes on from where the
 * water stands.
 */
#include "game/mechanics/water/WaterBalanced.h"

#include "engine/data/DataCheck.h"
#include "engine/routine/Waits.h"
#include "game/level/Pickup.h"

namespace game {

namespace {

// Moves `amount` of level into a container (negative: out of it), shown at once.
void Add(WaterContainer& c, float amount) { c.SetCurrentWater(c.CurrentWater() + amount); }

} // namespace

void WaterBalanced::Start() {
    eng::ReportDataIssues(*this);
    for (WaterContainer* c : {&leftContainer, &betweenContainer, &rightContainer})
        c->SetCurrentWater(c->StartWater);
}

std::vector<eng::DataIssue> WaterBalanced::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!leftContainer.WaterTransform)
        issues.push_back({"leftContainer.WaterTransform", "set it to the left container's water model"});
    if (!betweenContainer.WaterTransform)
        issues.push_back({"betweenContainer.WaterTransform", "set it to the middle container's water model"});
    if (!rightContainer.WaterTransform)
        issues.push_back({"rightContainer.WaterTransform", "set it to the right container's water model"});
    if (keyTransform && !keyTransform->GetGameObject()->GetComponent<Pickup>())
        issues.push_back({"keyTransform", "set it to the key that carries the Pickup hand target"});
    return issues;
}

void WaterBalanced::StartWater() {
    // The old routine goes first, since two Flow routines alive together would both step the
    // levels in one frame.
    if (_waterAddRoutine) StopCoroutine(_waterAddRoutine);
    _waterMove = true;
    _waterAddRoutine = StartCoroutine(Flow());
}

void WaterBalanced::StopWater() { _waterMove = false; }

eng::Routine WaterBalanced::Flow() {
    // The key is freed in the frame the right container fills, before the next step would run.
    if (FreedKey()) co_return;
    for (;;) {
        FlowStep();
        if (FreedKey()) co_return;
        co_await eng::NextFrame{};
    }
}

void WaterBalanced::FlowStep() {
    WaterContainer& left = leftContainer;
    WaterContainer& between = betweenContainer;
    WaterContainer& right = rightContainer;
    if (_waterMove) {
        if (left.CurrentWater() < 1.0f) Add(left, left.WaterSpeed);
        if (between.CurrentWater() < 1.0f) Add(between, between.WaterSpeed);
        // Left feeds right at right's speed while it stands higher, on top of its own inflow: with
        // left at 0.6, right at 0.2, a left speed of 0.02 and a right speed of 0.01, left ends the
        // step at 0.61 and right at 0.21.
        if (between.CurrentWater() >= 1.0f && right.CurrentWater() < 1.0f) {
            Add(right, right.WaterSpeed);
            if (left.CurrentWater() > right.CurrentWater()) Add(left, -right.WaterSpeed);
        }
    } else {
        if (left.CurrentWater() > right.CurrentWater()) {
            Add(left, -right.WaterSpeed);
            Add(right, right.WaterSpeed);
        }
        // Reads the levels the transfer above has just changed. At speeds of 0.01, 0.505 and 0.5
        // become 0.495 and 0.51, and this step hands the water back.
        if (left.CurrentWater() < 1.0f && left.CurrentWater() < right.CurrentWater()) {
            Add(right, -left.WaterSpeed);
            Add(left, left.WaterSpeed);
        }
    }
    // The stored level can pass 1 by part of a step, so it is clamped to keep the key from going
    // beyond keyEndPos.
    if (eng::Transform* key = keyTransform.Get())
        key->SetLocalPosition(keyStartPos +
                              (keyEndPos - keyStartPos) * eng::Mathf::Clamp01(right.CurrentWater()));
}

bool WaterBalanced::FreedKey() {
    if (rightContainer.CurrentWater() < 1.0f) return false;
    if (eng::Transform* key = keyTransform.Get())
        if (auto* pickup = key->GetGameObject()->GetComponent<Pickup>()) pickup->RemoveBlocks();
    return true;
}

ENG_REFLECT(WaterBalanced, eng::Component) {
    ENG_FIELD(leftContainer);
    ENG_FIELD(betweenContainer);
    ENG_FIELD(rightContainer);
    ENG_FIELD(keyTransform);
    ENG_FIELD(keyStartPos);
    ENG_FIELD(keyEndPos);
    ENG_METHOD(StartWater);
    ENG_METHOD(StopWater);
}

} // namespace game
