#pragma once
// SettingsCMPMainThreadCallbackDispatcher: hands a result set from anywhere to
// its callback late in the frame, on the main thread, then destroys its own
// object. Nothing in this program uses it.

#include <atomic>
#include <functional>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class SettingsCMPMainThreadCallbackDispatcher : public eng::Component {
    ENG_TYPE(SettingsCMPMainThreadCallbackDispatcher)
public:
    void LateUpdate() override;

    void SetCallback(std::function<void(bool)> callback) { _callback = std::move(callback); }
    // Stores the result for the callback; returns true.
    bool SetReadyToCallback(bool result);

private:
    std::function<void(bool)> _callback;
    std::atomic<bool> _result{false};
    std::atomic<bool> _ready{false};
};

} // namespace game
