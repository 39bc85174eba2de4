#pragma once
// ConsentWindowEventSystem: a consent window brings its own event system,
// kept disabled in its template, for scenes that have none (the start-up
// scene); where the game has an enabled one, the window uses the game's.

namespace eng {
class EventSystem;
}

namespace game {

class ConsentWindowEventSystem {
public:
    // Enables `eventSystem` (and its standalone input module) only when no active event system is enabled.
    static void Activate(eng::EventSystem* eventSystem);
};

} // namespace game
