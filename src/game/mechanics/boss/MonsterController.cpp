/*
 * Drives the boss from its door to the player, one tweened leg at a time, and turns hits into
 * stuns or death. StartMove or MoveNextPoint checks the state and calls Walk; when the tween ends,
 * MoveComplete advances currPoint and asks for the next leg. moveProgress allows one walk at a
 * time, and _isEnable bars new walks once the boss is dead. The tween moves the chosen variant's
 * transform, not the controller's own, so nearly every step goes through CurrentMonster and must
 * cope with there being none.
 */
#include "game/mechanics/boss/MonsterController.h"

#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TransformTweens.h"
#include "game/level/GameController.h"
#include "game/level/Stage.h"
#include "game/mechanics/crossbow/CrossbowBolt.h"

namespace game {

namespace {
// SelectMonster writes this key and IsFirstTutorialBoss reads it; while it is unset the read gives
// -1.
constexpr const char* FirstBossKey = "FirstBoss";
} // namespace

// Without a GameController above it the boss is not taken for the tutorial one, and the variant
// comes from DrawMonster.
void MonsterController::Awake() { gameController = GetComponentInParent<GameController>(); }

std::vector<eng::DataIssue> MonsterController::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (monsters.empty()) issues.push_back({"monsters", "list the boss variants; one of them is shown"});
    eng::CheckEntries(monsters, "monsters", "a boss variant", issues);
    if (wayPoints.empty())
        issues.push_back({"wayPoints", "list the points the boss walks along from its door"});
    eng::CheckEntries(wayPoints, "wayPoints", "a point of the boss's path", issues);
    // Walk divides by this speed, so 0 or less would give no usable duration.
    if (moveSpeed <= 0.0f)
        issues.push_back({"moveSpeed", "set the walking speed above 0 (units per second)"});
    return issues;
}

Monster* MonsterController::CurrentMonster() const {
    // With an empty list the index can be 0 or -1; both fail this test, so callers get nullptr
    // instead of a read outside the list.
    if (_randomMonster < 0 || _randomMonster >= int(monsters.size())) return nullptr;
    return monsters[size_t(_randomMonster)].Get();
}

void MonsterController::StartMove(float delay) {
    if (!_data.Usable(*this)) return;       // bad designer data: stay idle
    if (moveProgress || !_isEnable) return; // walking already, or dead
    if (currPoint >= int(wayPoints.size())) {
        eng::Log::Error("No waypoints!");
        return;
    }
    // The variant is chosen before its door delay is read below. A later StartMove, such as the
    // one after a hit, keeps the same variant.
    if (!_isMonsterSelected) SelectMonster();
    Monster* monster = CurrentMonster();
    if (!monster) return; // no variants: nothing to walk
    SetAnimSpeed(1.0f);
    monster->PlaySoundStart();
    eng::AudioManager::Current().PlaySoundAt(eng::Sound<"Enemy", "monsterAppear">, GetTransform());
    moveProgress = true;
    // With a door delay of 1 and a delay of 0.5, the boss sets off after 1.5 seconds.
    Walk(monster->DoorAnimDelay() + delay);
}

// Chains the legs for MoveComplete: unlike StartMove it adds no door delay, and it plays the voice
// where StartMove starts the playlist.
void MonsterController::MoveNextPoint(float delay) {
    if (!_data.Usable(*this)) return;       // bad designer data: stay idle
    if (moveProgress || !_isEnable) return; // walking already, or dead
    if (Monster* monster = CurrentMonster()) {
        monster->PlayVoice();
        SetAnimSpeed(1.0f);
    }
    if (currPoint >= int(wayPoints.size())) {
        eng::Log::Error("No waypoints!");
        return;
    }
    if (!_isMonsterSelected) {
        SelectMonster();
        SetAnimBool("DoorMove", _doorMoveAnim);
    }
    if (!CurrentMonster()) return; // no variants: nothing to walk
    moveProgress = true;
    Walk(delay);
}

void MonsterController::OnHit(float stunTime) {
    if (!_canHit || hitCount <= 0) return; // hits do not count, or the boss is dead
    eng::Log::Info(std::to_string(hitCount));
    // StopWalk also clears moveProgress; otherwise StartMove below would take the boss for walking
    // and return. currPoint is kept, so the boss goes on toward the same waypoint.
    StopWalk();
    hitCount -= 1;
    // From a hitCount of 3, the first two hits leave 2 and 1 and send the boss on; the third
    // leaves 0 and goes on to the death below.
    if (hitCount > 0) {
        StartMove(stunTime);
        return;
    }
    // A bolt stuck in the body falls off with it.
    if (auto* bolt = GetComponentInChildren<CrossbowBolt>()) {
        // Gravity does not move a kinematic body, so the bolt is made dynamic to fall once it is
        // detached.
        if (eng::Rigidbody* body = bolt->Body()) body->isKinematic = false;
        bolt->GetTransform()->SetParent(nullptr);
    }
    Monster* monster = CurrentMonster();
    if (monster) monster->Kill();
    eng::AudioManager& audio = eng::AudioManager::Current();
    // The boss's running sounds are stopped before PlayDeath, so that the stop does not cut off
    // the death sound.
    audio.StopAllSoundsOfTransform(GetTransform());
    if (monster && monster->TriggerColliderTransform())
        audio.StopAllSoundsOfTransform(monster->TriggerColliderTransform());
    if (monster) monster->PlayDeath();
    Win();
    // Win has cleared this already; clearing it again overrides a listener of OnWin that enabled
    // the boss.
    _isEnable = false;
}

void MonsterController::Win() {
    _isEnable = false;
    OnWin.Invoke();
    eng::AudioManager& audio = eng::AudioManager::Current();
    audio.PlaySound(eng::Sound<"Win", "win">);
    audio.StopAllSoundsOfTransform(GetTransform());
}

// The animator stays at speed 0 until StartMove or MoveNextPoint sets it back to 1.
void MonsterController::Freeze() {
    StopWalk();
    SetAnimSpeed(0.0f);
}

void MonsterController::StopMove() {
    if (_isCantStop) return; // the boss may not be stopped now
    Monster* monster = CurrentMonster();
    if (!monster || !monster->IsActiveAndEnabled()) return; // no walking variant
    StopWalk();
    SetAnimBool("Move", false);
}

// Unlike StopMove this does not ask _isCantStop. The restart goes through StartMove, so a delay of
// 2 with a door delay of 1 holds the boss for 3 seconds.
void MonsterController::StopForWhile(float delay) {
    if (!_isEnable) return; // dead
    StopWalk();
    eng::Log::Error("Set move false");
    SetAnimBool("Move", false);
    StartMove(delay);
}

void MonsterController::SetParent(eng::Transform* parent) {
    if (Monster* monster = CurrentMonster()) monster->GetTransform()->SetParent(parent);
}

void MonsterController::SetActiveMonster(bool value) {
    if (Monster* monster = CurrentMonster()) monster->GetGameObject()->SetActive(value);
}

void MonsterController::MoveToPos(eng::Transform* pos) {
    Monster* monster = CurrentMonster();
    if (!monster || !pos) return; // nothing to move, or nowhere to
    eng::Tweens::Move(monster->GetTransform(), pos->GetPosition(), 0.0f);
}

void MonsterController::SelectMonster() {
    _randomMonster = DrawMonster();
    if (IsFirstTutorialBoss()) {
        // Once the key is written IsFirstTutorialBoss returns false, so this override of the draw
        // happens a single time.
        eng::PlayerPrefs::SetInt(FirstBossKey, 1);
        _randomMonster = int(monsters.size()) - 1;
    }
    _isMonsterSelected = true;
    // The chosen one is not switched off on the way, so a routine it runs goes on.
    for (size_t i = 0; i < monsters.size(); ++i)
        if (monsters[i] && int(i) != _randomMonster) monsters[i]->GetGameObject()->SetActive(false);
    Monster* monster = CurrentMonster();
    if (!monster) return; // no variants
    monster->GetGameObject()->SetActive(true);
    if (shootTarget && monster->ShootTargetTransform()) {
        // As a child of the variant's own point the aiming point follows the body; the zero local
        // position drops any offset it had under its former parent.
        shootTarget->SetParent(monster->ShootTargetTransform());
        shootTarget->SetLocalPosition(eng::Vec3::zero);
    }
}

int MonsterController::DrawMonster() const {
    const int count = int(monsters.size());
    // With 4 variants, a stored 2 gives index 2, a stored 7 logs the error and gives 3, and no
    // stored value draws 0, 1 or 2.
    const int cheat = eng::PlayerPrefs::GetInt(RandomBossCheatKey, -1);
    // The last variant is never drawn at random.
    if (cheat == -1) return eng::Random::Range(0, count - 1);
    if (cheat >= 0 && cheat < count) return cheat;
    eng::Log::Error("BossSelect Cheat not works");
    return count - 1;
}

bool MonsterController::IsFirstTutorialBoss() const {
    if (!gameController) return false;
    const Stage* stage = gameController->GetCurrStage();
    if (!stage || stage->GetGameObject()->GetName() != TutorialStageName) return false;
    return eng::PlayerPrefs::GetInt(FirstBossKey, -1) == -1;
}

// Callers make sure that a variant exists, that currPoint is inside wayPoints and that
// moveProgress is set; nothing is checked again here.
void MonsterController::Walk(float delay) {
    Monster* monster = CurrentMonster();
    eng::Transform* body = monster->GetTransform();
    const eng::Vector3 to = wayPoints[size_t(currPoint)]->GetPosition();
    // The time follows from the distance at the moment of the call, so the speed is the same on
    // long and short legs: 6 units at speed 2 take 3 seconds.
    const float duration = eng::Vec3::Distance(body->GetPosition(), to) / moveSpeed;
    _walk = eng::Tweens::Move(body, to, duration)
                .SetEase(eng::Ease::Linear)
                .SetDelay(delay)
                .OnStart(eng::WeakCallback(this,
                                           [](MonsterController& self) {
                                               // Runs when the delay is over, so the boss stays out
                                               // of its walking animation while it is stunned or
                                               // behind the door.
                                               self.SetAnimBool("Move", true);
                                               if (self.currPoint < int(self.OnMoveStart.size()))
                                                   self.OnMoveStart[size_t(self.currPoint)].Invoke();
                                           }))
                .OnComplete(eng::WeakCallback(this, &MonsterController::MoveComplete));
}

void MonsterController::MoveComplete() {
    // Must come before MoveNextPoint, which refuses to start while a walk is under way.
    moveProgress = false;
    currPoint += 1;
    const int count = int(wayPoints.size());
    // With 4 waypoints, arriving at index 2 makes currPoint 3, which the lunge raises to 4: no
    // further walk starts, and entry 3 of OnPointReached fires. A single waypoint does not match
    // here and is walked to.
    if (currPoint == count - 1) {
        // The last waypoint is not walked to: the lunge takes its place.
        StopWalk();
        SetAnimBool("Move", false);
        SetAnimBool("EndMoveAgressive", true);
        currPoint += 1;
    }
    if (currPoint != count) MoveNextPoint(0.0f);
    // currPoint is already one past the point reached, hence the minus one, and the size test
    // allows a shorter list. Listeners run after the next leg is set up, so they can still stop
    // it.
    if (int(OnPointReached.size()) >= currPoint) OnPointReached[size_t(currPoint - 1)].Invoke();
}

void MonsterController::StopWalk() {
    _walk.Kill();
    moveProgress = false;
}

void MonsterController::SetAnimBool(const char* name, bool value) const {
    if (Monster* monster = CurrentMonster())
        if (eng::Animator* animator = monster->Animator()) animator->SetBool(name, value);
}

void MonsterController::SetAnimSpeed(float speed) const {
    if (Monster* monster = CurrentMonster())
        if (eng::Animator* animator = monster->Animator()) animator->speed = speed;
}

ENG_REFLECT(MonsterController, eng::Component) {
    ENG_FIELD(wayPoints);
    ENG_FIELD(moveSpeed);
    ENG_FIELD(OnMoveStart);
    ENG_FIELD(OnPointReached);
    ENG_FIELD(OnWin);
    ENG_FIELD(hitCount);
    ENG_FIELD(monsters);
    ENG_FIELD(shootTarget);
    ENG_FIELD(currPoint);
    ENG_FIELD(moveProgress);
    ENG_FIELD(playerAttackDistance);
    ENG_FIELD(PointOfAttraction);
    ENG_FIELD(powerAttraction);
    ENG_METHOD(StartMove);
    ENG_METHOD(MoveNextPoint);
    ENG_METHOD(OnHit);
    ENG_METHOD(Win);
    ENG_METHOD(Freeze);
    ENG_METHOD(StopMove);
    ENG_METHOD(StopForWhile);
    ENG_METHOD(SetParent);
    ENG_METHOD(SetActiveMonster);
    ENG_METHOD(MoveToPos);
    ENG_METHOD(SetIsCantStop);
    ENG_METHOD(SetCanHit);
    ENG_METHOD(SetEnable);
}

} // namespace game
