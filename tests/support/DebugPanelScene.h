#pragma once
// The Game scene's debug panel as a scene of its own: its objects from
// assets/scenes/Game.json, an idle level controller for its stage buttons
// (the scene's id 1 with its component 2) and the event system.

#include <string>

namespace eng::test {

// Scene JSON text; the panel's root object is named "DebugTools".
std::string DebugPanelScene();

} // namespace eng::test
