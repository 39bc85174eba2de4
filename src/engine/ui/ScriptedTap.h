#pragma once
// ScriptedTap: taps an interface element by its object path, as the scripted
// player does: the element's centre gets a press and a release through the
// event system, so whatever is drawn on top there takes the tap, as it would
// take a finger's. Paths are object names from a root down, "Canvas/Popup/Ok".

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;
class ScriptedPlayer;
class World;

class ScriptedTap {
public:
    enum class Result {
        Tapped,       // the element (or one of its children) took the tap
        Blocked,      // something on top took it (warning logged)
        NotFound,     // no such object (error logged)
        NotShown,     // inactive or without a rectangle (error logged)
        NoEventSystem // nothing to deliver it (error logged)
    };

    // The first object at the path, preferring an active one; nullptr when none.
    static GameObject* Find(const World& world, std::string_view path);
    static Result TapPath(World& world, std::string_view path);
    // A finger pressed on the first element, moved over the others and lifted on the last (centres).
    static Result DragPaths(World& world, const std::vector<std::string>& paths);
    // A tap at a screen point; `expected` (may be nullptr) tells Tapped from Blocked.
    static Result TapAt(World& world, Vector2 screenPoint, const GameObject* expected = nullptr);
    // Connects a scripted player's taps and joystick to this world's interface.
    static void Connect(World& world, ScriptedPlayer& player);
};

} // namespace eng
