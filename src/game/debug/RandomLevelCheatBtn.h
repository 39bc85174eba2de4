#pragma once
// RandomLevelCheatBtn: the debug toggle "RandomLevelCheat". At start it
// shows whether the preference is 1; switching it stores 1 or 0. While it is
// 1 every level is composed at random and the container's count stays.

#include "engine/data/Reflection.h"
#include "game/ui/baseBtnClickHelper.h"

namespace game {

class RandomLevelCheatBtn : public baseBtnClickHelper {
    ENG_TYPE(RandomLevelCheatBtn)
public:
    // Lifecycle
    void Awake() override;
    void Start() override;

protected:
    void _on_click() override {}

private:
    void Switched(bool on);
};

} // namespace game
