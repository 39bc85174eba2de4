/*
 * Stores this button's monsterNum in PlayerPrefs when its toggle goes on, and -1 when it goes off
 * with no other toggle of the group on. Awake connects the toggle to Switched.
 */
#include "game/debug/BossSelectCheatBtn.h"

#include "engine/core/WeakCallback.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/mechanics/boss/MonsterController.h"

namespace game {

void BossSelectCheatBtn::Awake() {
    baseBtnClickHelper::Awake();
    // Without a toggle nothing is connected, so Switched can use _toggle without a check when the
    // event calls it.
    if (eng::Toggle* toggle = _toggle.Get())
        toggle->onValueChanged.AddListener(eng::WeakCallback(this, &BossSelectCheatBtn::Switched));
}

void BossSelectCheatBtn::Switched(bool on) {
    if (on) {
        eng::PlayerPrefs::SetInt(MonsterController::RandomBossCheatKey, monsterNum);
        return;
    }
    // Another choice of the group took over: its own switch stores its number.
    const eng::ToggleGroup* group = _toggle->group.Get();
    if (group && group->AnyTogglesOn()) return;
    eng::PlayerPrefs::SetInt(MonsterController::RandomBossCheatKey, -1);
}

ENG_REFLECT(BossSelectCheatBtn, baseBtnClickHelper) { ENG_FIELD(monsterNum); }

} // namespace game
