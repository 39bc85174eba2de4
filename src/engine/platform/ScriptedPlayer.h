#pragma once
// The scripted player (--input, --autoplay): plays a list of steps as if a
// player pressed the hand controls, tapped interface elements and pushed the
// joystick.
//
//   [{"at": 0.5, "press": "blue"}, {"at": 0.9, "release": "blue"},
//    {"wait_until": "room_complete"}, {"at": 0.3, "tap": "Canvas/RoomComplete/Next"},
//    {"at": 1.0, "joystick": [0, 1], "for": 2.0},
//    {"at": 0.5, "drag": ["Canvas/Board/Cell0", "Canvas/Board/Cell1"]}]
//
// "at" counts unscaled seconds from the start of the script, or from the
// moment the latest "wait_until" was met. Steps run in order; a step whose
// time has come runs in the input phase of the frame. Controls default to the
// keys F (blue) and J (red); taps, the joystick and conditions are provided by
// whoever owns them (the interface, the game).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldModule.h"
#include "engine/event/Event.h"

namespace eng {

struct ScriptStep {
    enum class Kind { Press, Release, Tap, Joystick, WaitUntil, Drag };
    Kind kind = Kind::Press;
    double at = 0.0;       // seconds after the script start or the last met condition
    std::string target;    // control name, object path or condition name
    Vector2 stick{0, 0};   // joystick value
    double duration = 0.0; // joystick hold time
    std::vector<std::string>
        path; // drag: pressed on the first element, moved over the others, released on the last
};

class ScriptedPlayer : public WorldModule {
public:
    ScriptedPlayer()
        : WorldModule(ModuleRank::ScriptedInput) {}

    // Loading
    // Parses a script; on error returns nothing and sets `error` to a message naming the step.
    static std::optional<std::vector<ScriptStep>> Parse(const std::string& jsonText, std::string& error);
    static std::optional<std::vector<ScriptStep>> Load(const std::string& path, std::string& error);

    // Playing
    // Starts a script now, replacing the one playing.
    void Play(std::vector<ScriptStep> steps, std::string name = "script");
    void Stop();
    bool IsPlaying() const { return _playing; }
    const std::string& ScriptName() const { return _name; }
    // Raised once a script has run its last step.
    Event<const std::string&> OnFinished;

    // Hooks
    // How "press"/"release" reach the game (default: key F for "blue", J for "red").
    void SetControlHandler(std::function<bool(const std::string& control, bool pressed)> fn) {
        _control = std::move(fn);
    }
    // Taps an element by its object path; returns false when there is none.
    void SetTapHandler(std::function<bool(const std::string& path)> fn) { _tap = std::move(fn); }
    void SetJoystickHandler(std::function<void(Vector2 value)> fn) { _joystick = std::move(fn); }
    // Drags a finger over elements by their object paths; returns false when one is missing.
    void SetDragHandler(std::function<bool(const std::vector<std::string>& paths)> fn) {
        _drag = std::move(fn);
    }
    // A condition "wait_until" can name; checked once per frame. A wait on a condition not
    // registered yet waits for it (with one warning).
    void RegisterCondition(const std::string& name, std::function<bool()> fn) {
        _conditions[name] = std::move(fn);
    }

    void OnInput() override;

private:
    void RunDue(double now);
    bool RunStep(const ScriptStep& s, double now);

    std::vector<ScriptStep> _steps;
    size_t _next = 0;
    double _base = 0.0;
    bool _playing = false;
    size_t _warnedStep = size_t(-1); // the wait step whose missing condition was reported
    std::string _name;
    double _stickUntil = -1.0;
    std::function<bool(const std::string&, bool)> _control;
    std::function<bool(const std::string&)> _tap;
    std::function<void(Vector2)> _joystick;
    std::function<bool(const std::vector<std::string>&)> _drag;
    std::map<std::string, std::function<bool()>> _conditions;
};

} // namespace eng
