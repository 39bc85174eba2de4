#pragma once
// BossSelectCheatBtn: one boss choice of the debug panel's toggle group.
// Switching it on stores monsterNum under "RandomBossCheat" (the variant the
// boss rooms then show); switching it off while no toggle of its group is on
// stores -1 (variants drawn at random again).

#include "engine/data/Reflection.h"
#include "game/ui/baseBtnClickHelper.h"

namespace game {

class BossSelectCheatBtn : public baseBtnClickHelper {
    ENG_TYPE(BossSelectCheatBtn)
public:
    // Designer data
    int monsterNum = 0; // index of the boss variant

    // Lifecycle
    void Awake() override;

protected:
    void _on_click() override {}

private:
    void Switched(bool on);
};

} // namespace game
