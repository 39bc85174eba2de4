/*
 * Carries one bool from any thread to a callback in LateUpdate; the result is stored before the
 * ready flag, so a raised flag means it is there.
 */
#include "game/consent/steps/SettingsCMPMainThreadCallbackDispatcher.h"

#include "engine/core/World.h"

namespace game {

bool SettingsCMPMainThreadCallbackDispatcher::SetReadyToCallback(bool result) {
    _result.store(result);
    _ready.store(true);
    return true;
}

void SettingsCMPMainThreadCallbackDispatcher::LateUpdate() {
    if (!_ready.load()) return;
    _ready.store(false);
    if (_callback) _callback(_result.load());
    eng::Destroy(GetGameObject());
}

ENG_REFLECT(SettingsCMPMainThreadCallbackDispatcher, eng::Component) {}

} // namespace game
