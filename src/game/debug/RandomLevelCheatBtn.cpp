/*
 * Keeps a toggle and a stored preference in step: Start copies the preference to the toggle, and
 * Switched writes later changes back.
 */
#include "game/debug/RandomLevelCheatBtn.h"

#include "engine/core/WeakCallback.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Toggle.h"
#include "game/level/MetaGameManager.h"

namespace game {

void RandomLevelCheatBtn::Awake() {
    baseBtnClickHelper::Awake();
    if (eng::Toggle* toggle = _toggle.Get())
        toggle->onValueChanged.AddListener(eng::WeakCallback(this, &RandomLevelCheatBtn::Switched));
}

void RandomLevelCheatBtn::Start() {
    // Set without notification, since Switched is already listening from Awake and would store the
    // value just read.
    if (eng::Toggle* toggle = _toggle.Get())
        toggle->SetIsOnWithoutNotify(eng::PlayerPrefs::GetInt(MetaGameManager::RandomLevelCheatKey, 0) == 1);
}

void RandomLevelCheatBtn::Switched(bool on) {
    eng::PlayerPrefs::SetInt(MetaGameManager::RandomLevelCheatKey, on ? 1 : 0);
}

ENG_REFLECT(RandomLevelCheatBtn, baseBtnClickHelper) {}

} // namespace game
