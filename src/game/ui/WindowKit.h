#pragma once
// WindowKit: what the interface's windows share: rewarded videos, the
// button sound and number labels. A video request passes the current level number,
// the level name "ElevatorLoading", the level count and the random flag, a
// reward continuation and no failure one; without an ad manager no video is
// ever ready and a request does nothing.

#include <functional>
#include <string>

namespace game {

class PopupSaveData;
class SaveManager;

class WindowKit {
public:
    static constexpr const char* LevelName = "ElevatorLoading";

    // A rewarded video can be shown now (false without an ad manager).
    static bool IsReady();
    // Asks for a video for the placement; onReward runs when it was watched.
    static void Request(SaveManager* saveManager, const std::string& placement,
                        std::function<void()> onReward);
    // The interface's button and window-close sound ("click"/"click").
    static void PlayClick();
    // A label pattern with the placeholder {0} filled in; a pattern that does not format is kept as it is.
    static std::string Format(const std::string& pattern, int value);
    // The popup manager's saved entry of a window, or nullptr before its first registration.
    static PopupSaveData* Entry(SaveManager* saveManager, const std::string& idName);
    // Lets the sequence choose the window (or not) and requests a save.
    static void SetCanShow(SaveManager* saveManager, const std::string& idName, bool value);
};

} // namespace game
