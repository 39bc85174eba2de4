#pragma once
// IPopupManager: what the level flow and the windows ask of the popup manager.

#include <functional>
#include <string>

namespace game {

class IPopup;

class IPopupManager {
public:
    virtual ~IPopupManager() = default;

    // Opens the next eligible window of the between-floors sequence (or ends the sequence).
    virtual void OpenNextPopup() = 0;
    // Opens a registered window directly, whatever its saved entry says; nothing for an unknown id.
    virtual void OpenPopup(const std::string& idPopupName, std::function<void()> onClose) = 0;
    // Between-floors hook of the windows the sequence opens: shows nothing; onShow runs at once.
    virtual void ShowInter(std::function<void()> onShow) = 0;
    // The id OpenNextPopup would open now ("" when none), without opening it.
    virtual std::string GetNextPopup() = 0;
    // A window opened by the manager is on screen.
    virtual bool Ocupated() = 0;
    virtual void SetOcupated(bool value) = 0;
    // The live window registered under the id, or nullptr (none, or it died with its scene).
    virtual IPopup* Registered(const std::string& idName) const = 0;
};

} // namespace game
