#pragma once
// IPopup: what every window run by the popup manager implements.

#include <functional>

namespace game {

class IPopup {
public:
    virtual ~IPopup() = default;
    // Shows the window. showInterWhenClose: opened by the between-floors sequence (true) or directly
    // (false). onClose (may be empty) runs when the window closes.
    virtual void Open(bool showInterWhenClose, std::function<void()> onClose) = 0;
    // Hides the window, sends OnClosePopup, then runs onFinish when given.
    virtual void Close(std::function<void()> onFinish) = 0;
};

} // namespace game
