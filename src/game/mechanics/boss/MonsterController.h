#pragma once
// MonsterController: the room boss. It picks one of its Monster variants when
// it first moves, walks it from the door along the waypoints toward the
// player and takes hits from the room's mechanisms (explosions, the hook, a
// bowling ball, a falling wall, an ice block, crossbow bolts). Each hit stuns
// it and sends it on after the variant's door delay plus the stun; the last
// hit kills it and raises OnWin. The last waypoint is never walked to: the
// lunge animation takes its place, and the room wires its OnPointReached
// entry to what happens when the boss arrives.
//
// Variant draw: the preference "RandomBossCheat" picks one (an invalid value
// the last, with an error); otherwise the engine's random generator draws
// from all but the last, which only the tutorial boss stage shows, once per
// installation ("FirstBoss").

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/tween/Tween.h"
#include "game/mechanics/boss/Monster.h"

namespace game {

class GameController;

class MonsterController : public eng::Component {
    ENG_TYPE(MonsterController)
public:
    // Object name of the tutorial boss stage's room.
    static constexpr const char* TutorialStageName = "Level_Tutor_4_Boss(Clone)";
    // The debug choice of variant (-1: drawn at random).
    static constexpr const char* RandomBossCheatKey = "RandomBossCheat";
    // Seconds a hit from the room's hit sources stuns the boss for (beyond the door delay).
    static constexpr float HitStunSeconds = 0.5f;

    // Designer data
    std::vector<eng::Ref<eng::Transform>> wayPoints; // the path, in order
    float moveSpeed = 1.0f;                          // units per second
    std::vector<eng::EventList<>> OnMoveStart;       // per waypoint: the walk toward it starts
    std::vector<eng::EventList<>> OnPointReached;    // per waypoint: arrival (see MoveComplete)
    eng::EventList<> OnWin;                          // the boss died
    int hitCount = 3;                                // hits still needed
    std::vector<eng::Ref<Monster>> monsters;         // the variants; one is shown
    eng::Ref<eng::Transform> shootTarget;            // the weapons' aiming point, moved onto the variant
    int currPoint = 0;                               // the waypoint walked to next
    bool moveProgress = false;                       // a walk is under way
    // Read by nothing; kept with the designer data.
    float playerAttackDistance = 0.0f;
    eng::Ref<eng::Transform> PointOfAttraction;
    float powerAttraction = 5.0f;

    // Lifecycle
    void Awake() override;
    // Variants and waypoints are set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    bool IsCantStop() const { return _isCantStop; }
    void SetIsCantStop(bool value) { _isCantStop = value; }
    bool CanHit() const { return _canHit; }
    void SetCanHit(bool value) { _canHit = value; }
    bool Enable() const { return _isEnable; }
    void SetEnable(bool value) { _isEnable = value; }
    // The selected variant (the first while none is selected), or nullptr without variants.
    Monster* CurrentMonster() const;
    bool IsMonsterSelected() const { return _isMonsterSelected; }
    int SelectedIndex() const { return _randomMonster; }

    // Operations
    // Walks to the current waypoint after the door delay plus `delay` (selects the variant first).
    void StartMove(float delay);
    // Walks on to the current waypoint after `delay`.
    void MoveNextPoint(float delay);
    // One hit: a stun, or death on the last.
    void OnHit(float stunTime);
    void Win();
    // Stops the walk and holds the pose.
    void Freeze();
    // Stops the walk unless IsCantStop.
    void StopMove();
    // Stops the walk and starts it again after `delay`.
    void StopForWhile(float delay);
    void SetParent(eng::Transform* parent);
    void SetActiveMonster(bool value);
    void MoveToPos(eng::Transform* pos);

private:
    void SelectMonster();
    int DrawMonster() const;
    bool IsFirstTutorialBoss() const;
    void Walk(float delay);
    void MoveComplete();
    void StopWalk();
    void SetAnimBool(const char* name, bool value) const;
    void SetAnimSpeed(float speed) const;

    eng::Ref<GameController> gameController;
    bool _isEnable = true;
    int _randomMonster = 0;
    bool _isCantStop = false;
    bool _canHit = true;
    bool _doorMoveAnim = true;
    bool _isMonsterSelected = false;
    eng::Tween _walk;
    eng::DataVerdict _data;
};

} // namespace game
