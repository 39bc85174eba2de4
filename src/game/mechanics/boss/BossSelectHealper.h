#pragma once
// BossSelectHealper: the chase bosses of the bonus stage, one of them active.
// The stage's wired calls go through it to the active boss. SelectMonster
// picks the boss the stage stored under "RandomBossBonuslLevel" (the bonus
// stage runs it when it starts); until then the first boss is active.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/boss/SpiderBossHelper.h"

namespace game {

class BossSelectHealper : public eng::Component {
    ENG_TYPE(BossSelectHealper)
public:
    static constexpr const char* BossKey = "RandomBossBonuslLevel";

    // Designer data
    std::vector<eng::Ref<SpiderBossHelper>> monsters;

    // The list holds bosses.
    std::vector<eng::DataIssue> CheckData() const override;

    // Selection
    // The stored index picks the boss; one that is not an index picks the last, with an error.
    void SelectMonster();
    bool IsSelected() const { return _isSelected; }
    int SelectedIndex() const { return _randomMonster; }
    // The active boss, or nullptr.
    SpiderBossHelper* Active() const;

    // Forwarded to the active boss
    void SetActivePuppet(bool value);
    void SetPoint(eng::Transform* point);
    void SetActiveMonster(bool value);
    void IsRun(bool value);
    void MoveSpeed(float speed);
    void CanMove(bool value);
    void MoveNextPoint(float delay);
    void StopMove();
    void AnimSetTrigger(const std::string& value);
    void Win();
    void Kill();
    // The active boss's transform (the chase bar follows it), or nullptr.
    eng::Transform* GetTransformBoss() const;

private:
    int _randomMonster = 0;
    bool _isSelected = false;
};

} // namespace game
