/*
 * Turns a JSON script into steps and plays them against the world's clock. Load reads a file and
 * passes its text to Parse; Play takes the steps, and OnInput then has to be called regularly to
 * move them on. RunDue decides which steps are due and RunStep carries them out through the
 * handlers set for the scene. Step times count from _base, the moment of Play or of the last
 * wait_until that was met.
 */
#include "engine/platform/ScriptedPlayer.h"
#include "engine/platform/FileText.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/JsonParse.h"
#include "engine/platform/Input.h"

namespace eng {
namespace {

// Stands in when no control handler is set; false for another name makes RunStep log an error.
bool DefaultControl(const std::string& control, bool pressed) {
    if (control == "blue")
        Input::InjectKey(KeyCode::F, pressed);
    else if (control == "red")
        Input::InjectKey(KeyCode::J, pressed);
    else
        return false;
    return true;
}

// Needs a current world, as the pointer is used unchecked.
double Now() { return World::Current()->GetClock().unscaledTime; }

} // namespace

// Stops at the first bad step and names it by its index from 0, so a fault in the third step reads
// "step 2: ...". An empty list is valid and finishes at the first OnInput after Play.
std::optional<std::vector<ScriptStep>> ScriptedPlayer::Parse(const std::string& text, std::string& error) {
    nlohmann::json doc;
    try {
        doc = ParseJson<nlohmann::json>(text);
    } catch (const nlohmann::json::parse_error&) {
        error = "the script is not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = "the script must be a JSON list of steps";
        return std::nullopt;
    }
    std::vector<ScriptStep> steps;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& j = doc[i];
        auto fail = [&](const std::string& why) {
            error = "step " + std::to_string(i) + ": " + why;
            return std::nullopt;
        };
        if (!j.is_object()) return fail("must be an object");
        ScriptStep s;
        // Tested first, so it wins over other keys in the step; it needs no "at", and one given is
        // ignored.
        if (j.contains("wait_until")) {
            if (!j["wait_until"].is_string()) return fail("\"wait_until\" must name a condition");
            s.kind = ScriptStep::Kind::WaitUntil;
            s.target = j["wait_until"];
            steps.push_back(s);
            continue;
        }
        if (!j.contains("at") || !j["at"].is_number() || j["at"].get<double>() < 0)
            return fail("needs \"at\": a time in seconds, not negative");
        s.at = j["at"];
        // The first key found in this order decides the step, so "press" wins over "release" and
        // both win over "tap".
        if (j.contains("press") || j.contains("release")) {
            bool press = j.contains("press");
            const auto& v = press ? j["press"] : j["release"];
            if (!v.is_string()) return fail("the control must be a name such as \"blue\" or \"red\"");
            s.kind = press ? ScriptStep::Kind::Press : ScriptStep::Kind::Release;
            s.target = v;
        } else if (j.contains("tap")) {
            if (!j["tap"].is_string()) return fail("\"tap\" must be an object path");
            s.kind = ScriptStep::Kind::Tap;
            s.target = j["tap"];
        } else if (j.contains("drag")) {
            const auto& v = j["drag"];
            if (!v.is_array() || v.size() < 2) return fail("\"drag\" must list at least two object paths");
            for (const auto& p : v) {
                if (!p.is_string()) return fail("\"drag\" must list object paths");
                s.path.push_back(p.get<std::string>());
            }
            s.kind = ScriptStep::Kind::Drag;
            s.target = s.path.front();
        } else if (j.contains("joystick")) {
            const auto& v = j["joystick"];
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                return fail("\"joystick\" must be [x, y]");
            // Each axis is checked by itself, so a diagonal of [1, 1] passes.
            if (std::abs(v[0].get<double>()) > 1.0 || std::abs(v[1].get<double>()) > 1.0)
                return fail("\"joystick\" axes go from -1 to 1");
            if (!j.contains("for") || !j["for"].is_number() || j["for"].get<double>() < 0)
                return fail("a joystick step needs \"for\": seconds to hold it");
            s.kind = ScriptStep::Kind::Joystick;
            s.stick = {v[0].get<float>(), v[1].get<float>()};
            s.duration = j["for"];
        } else {
            return fail("unknown step; use press, release, tap, drag, joystick or wait_until");
        }
        steps.push_back(s);
    }
    return steps;
}

std::optional<std::vector<ScriptStep>> ScriptedPlayer::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!FileText::Read(path, text)) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    auto steps = Parse(text, error);
    if (!steps) error = path + ": " + error;
    return steps;
}

void ScriptedPlayer::Play(std::vector<ScriptStep> steps, std::string name) {
    _steps = std::move(steps);
    _next = 0;
    // No step has this index, so the first unregistered condition is sure to be warned about.
    _warnedStep = size_t(-1);
    _base = Now();
    _playing = true;
    _name = std::move(name);
}

// Does not raise OnFinished. A held stick stays until its time is up, because OnInput checks it
// even when nothing is playing.
void ScriptedPlayer::Stop() {
    _playing = false;
    _steps.clear();
    _next = 0;
}

void ScriptedPlayer::OnInput() {
    double now = Now();
    // A negative _stickUntil means no stick is held. Centring comes before the due steps, so a
    // joystick step with "for" 0 still holds until the next OnInput.
    if (_stickUntil >= 0.0 && now >= _stickUntil) {
        _stickUntil = -1.0;
        if (_joystick) _joystick({0, 0});
    }
    if (_playing) RunDue(now);
}

void ScriptedPlayer::RunDue(double now) {
    // Runs as many steps as are due in one call, in list order; _playing is tested again each time
    // because a handler may call Stop.
    while (_playing && _next < _steps.size()) {
        const ScriptStep& s = _steps[_next];
        if (s.kind == ScriptStep::Kind::WaitUntil) {
            auto it = _conditions.find(s.target);
            if (it == _conditions.end()) {
                // Conditions come with the scene that knows them, which may load later (after the
                // start-up scene); until then the condition is simply not met.
                if (_warnedStep != _next)
                    Log::Warning("Scripted player: waiting for condition \"" + s.target + "\" in " + _name +
                                 ", which nothing has registered yet");
                // Remembering the step keeps the warning from repeating on each OnInput.
                _warnedStep = _next;
                return;
            }
            if (!it->second()) return;
            // Later times count from here: if the condition is seen met at 12.0, a step with "at"
            // 0.5 runs at 12.5.
            _base = now;
            ++_next;
            continue;
        }
        // The small tolerance absorbs rounding: 0.1 + 0.2 comes out slightly above 0.3, which
        // would delay a step due at 0.3 by a frame. A step listed after a later one waits for it,
        // so "at" 5 followed by "at" 2 both run at 5.
        if (now + 1e-9 < _base + s.at) return;
        // Moved on before the step runs, so a failed step is logged once and not tried again.
        ++_next;
        RunStep(s, now);
    }
    if (_playing && _next >= _steps.size()) {
        // Cleared before the event so that a handler can start the next script with Play; the name
        // is copied because Play replaces _name.
        _playing = false;
        std::string name = _name;
        OnFinished.Raise(name);
    }
}

bool ScriptedPlayer::RunStep(const ScriptStep& s, double now) {
    switch (s.kind) {
    case ScriptStep::Kind::Press:
    case ScriptStep::Kind::Release: {
        bool pressed = s.kind == ScriptStep::Kind::Press;
        bool ok = _control ? _control(s.target, pressed) : DefaultControl(s.target, pressed);
        if (!ok) Log::Error("Scripted player: unknown control \"" + s.target + "\" in " + _name);
        return ok;
    }
    case ScriptStep::Kind::Tap: {
        // A missing handler counts as a failed tap, and the script carries on.
        bool ok = _tap && _tap(s.target);
        if (!ok) Log::Error("Scripted player: nothing to tap at \"" + s.target + "\" in " + _name);
        return ok;
    }
    case ScriptStep::Kind::Drag: {
        bool ok = _drag && _drag(s.path);
        if (!ok) Log::Error("Scripted player: nothing to drag from \"" + s.target + "\" in " + _name);
        return ok;
    }
    case ScriptStep::Kind::Joystick:
        if (!_joystick) {
            Log::Error("Scripted player: no joystick in this scene (" + _name + ")");
            return false;
        }
        _joystick(s.stick);
        // A newer joystick step replaces the end time of the one before it.
        _stickUntil = now + s.duration;
        return true;
    // RunDue deals with waits itself and does not pass them here.
    case ScriptStep::Kind::WaitUntil:
        return true;
    }
    return false;
}

} // namespace eng
