/*
 * Keeps a list of bosses and passes each call on to the one at index _randomMonster. All
 * forwarding goes through Active, and when that gives nullptr the call does nothing. Run
 * SelectMonster before the other calls if the stored boss is to receive them, because earlier ones
 * go to index 0.
 */
#include "game/mechanics/boss/BossSelectHealper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataCheck.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

std::vector<eng::DataIssue> BossSelectHealper::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (monsters.empty())
        issues.push_back(
            {"monsters", "list the chase bosses (SpiderBossHelper); the stored index picks one"});
    eng::CheckEntries(monsters, "monsters", "a chase boss", issues);
    return issues;
}

// With three monsters, a stored 1 selects index 1, while a stored 3 or -1 logs the error and
// selects index 2. A key that was never stored reads as 0, the first boss. With an empty list no
// index fits, so the fallback is -1.
void BossSelectHealper::SelectMonster() {
    const int count = int(monsters.size());
    const int stored = eng::PlayerPrefs::GetInt(BossKey, 0);
    if (stored >= 0 && stored < count) {
        _randomMonster = stored;
    } else {
        eng::Log::Error("BossSelect Cheat not works");
        _randomMonster = count - 1;
    }
    // Set after the fallback too, so it tells that a selection ran, not that the stored index was
    // valid.
    _isSelected = true;
}

// The range is checked on each call because the index can be outside the list: it starts at 0 even
// when the list is empty, and SelectMonster can leave -1. An empty entry gives nullptr as well.
SpiderBossHelper* BossSelectHealper::Active() const {
    if (_randomMonster < 0 || _randomMonster >= int(monsters.size())) return nullptr;
    return monsters[size_t(_randomMonster)].Get();
}

void BossSelectHealper::SetActivePuppet(bool value) {
    if (SpiderBossHelper* boss = Active()) boss->SetActivePuppet(value);
}

void BossSelectHealper::SetPoint(eng::Transform* point) {
    if (SpiderBossHelper* boss = Active()) boss->SetCurPointByAnim(point);
}

// Switches the boss's whole game object, unlike SetActivePuppet, which leaves the effect to the
// boss.
void BossSelectHealper::SetActiveMonster(bool value) {
    if (SpiderBossHelper* boss = Active()) boss->GetGameObject()->SetActive(value);
}

void BossSelectHealper::IsRun(bool value) {
    if (SpiderBossHelper* boss = Active()) boss->IsRun(value);
}

void BossSelectHealper::MoveSpeed(float speed) {
    if (SpiderBossHelper* boss = Active()) boss->SetMoveSpeed(speed);
}

void BossSelectHealper::CanMove(bool value) {
    if (SpiderBossHelper* boss = Active()) boss->SetCanMove(value);
}

void BossSelectHealper::MoveNextPoint(float delay) {
    if (SpiderBossHelper* boss = Active()) boss->MoveNextPoint(delay);
}

void BossSelectHealper::StopMove() {
    if (SpiderBossHelper* boss = Active()) boss->StopMove();
}

void BossSelectHealper::AnimSetTrigger(const std::string& value) {
    if (SpiderBossHelper* boss = Active()) boss->AnimSetTrigger(value);
}

void BossSelectHealper::Win() {
    if (SpiderBossHelper* boss = Active()) boss->Win();
}

void BossSelectHealper::Kill() {
    if (SpiderBossHelper* boss = Active()) boss->Kill();
}

// Callers must handle nullptr, which comes back when no boss is active.
eng::Transform* BossSelectHealper::GetTransformBoss() const {
    SpiderBossHelper* boss = Active();
    return boss ? boss->GetTransform() : nullptr;
}

ENG_REFLECT(BossSelectHealper, eng::Component) {
    ENG_FIELD(monsters);
    ENG_METHOD(SelectMonster);
    ENG_METHOD(SetActivePuppet);
    ENG_METHOD(SetPoint);
    ENG_METHOD(SetActiveMonster);
    ENG_METHOD(IsRun);
    ENG_METHOD(MoveSpeed);
    ENG_METHOD(CanMove);
    ENG_METHOD(MoveNextPoint);
    ENG_METHOD(StopMove);
    ENG_METHOD(AnimSetTrigger);
    ENG_METHOD(Win);
    ENG_METHOD(Kill);
}

} // namespace game
