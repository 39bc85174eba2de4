/*
 * Plays the states of an AnimatorController on one object. Each Advance moves the state time,
 * fires the clip events passed on the way, takes at most one transition and then samples the clip.
 * Parameter values live here, parallel to the controller's parameter list, and are rebuilt
 * whenever the controller reference differs from the one last bound. Because event handlers can
 * change the state or destroy the object in the middle of a frame, a serial number raised on every
 * state entry tells the callers to stop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

ENG_REFLECT(Animator, eng::Component) {
    ENG_FIELD(controller);
    ENG_FIELD(speed);
    ENG_FIELD(updateMode);
    ENG_METHOD(SetTrigger);
    ENG_METHOD(ResetTrigger);
    // Lookup by method name, as FireEvent does for its receivers, finds PlayState under "Play".
    ENG_METHOD_AS("Play", &Animator::PlayState);
}

namespace {
// Passes of a looping clip walked in one frame at most (a huge step does not hang the frame).
constexpr int MaxLoopPasses = 64;
} // namespace

void Animator::Awake() {
    AnimationModule::Of(*GetGameObject()->GetWorld()).Register(this);
    Reset();
}

void Animator::SetController(AnimatorController* newController) {
    controller = Ref<AnimatorController>(newController);
    Reset();
}

// Drops all run state and starts the bound controller afresh: parameters return to their defaults
// and the default state begins at time 0. `_state` stays -1 when there is no controller or it has
// no states, and the playback methods test for that.
void Animator::Reset() {
    _boundTo = controller.Get();
    _params.clear();
    _state = -1;
    _time = 0.0f;
    if (!_boundTo) return;
    // Pushed in the controller's order, so a parameter's index there is also its index in
    // `_params`.
    for (const AnimatorParameter& p : _boundTo->parameters)
        _params.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    // An empty default name quietly means the first state; an unknown name is reported and then
    // also falls back to the first.
    int first = _boundTo->defaultState.empty() ? 0 : _boundTo->StateIndex(_boundTo->defaultState);
    if (first < 0) {
        WarnOnce("default", "Animator on '" + GetGameObject()->GetName() + "': default state '" +
                                _boundTo->defaultState + "' is not a state of controller '" +
                                _boundTo->GetName() + "'; name one of its states");
        first = 0;
    }
    if (first < int(_boundTo->states.size())) EnterState(first, 0.0f);
}

// Each key is reported once per animator, so a mistake met every frame does not flood the log.
// Reset does not clear the keys.
void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    if (std::find(_warned.begin(), _warned.end(), key) != _warned.end()) return;
    _warned.push_back(key);
    Log::Error(text);
}

// ---- parameters ---------------------------------------------------------------

const Animator::Param* Animator::FindParam(const std::string& name, AnimatorParameterType type) const {
    const AnimatorController* c = Bound();
    if (!c) return nullptr;
    int i = c->ParameterIndex(name);
    // A parameter of the right name but another type counts as missing. The size test covers a
    // controller whose list has grown since the last Reset.
    if (i < 0 || c->parameters[size_t(i)].type != type || size_t(i) >= _params.size()) {
        static const char* typeNames[] = {"float", "int", "bool", "trigger"};
        std::string go = GetGameObject() ? GetGameObject()->GetName() : std::string();
        WarnOnce("param:" + name, "Animator on '" + go + "': no " + typeNames[int(type)] + " parameter '" +
                                      name + "'; add it to the controller");
        return nullptr;
    }
    return &_params[size_t(i)];
}

// Syncing first makes setters write to the new controller's parameters; otherwise the next Reset
// would throw the value away.
Animator::Param* Animator::FindParam(const std::string& name, AnimatorParameterType type) {
    Sync();
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(name, type));
}

// Catches a controller assigned directly to the field, without SetController.
void Animator::Sync() {
    if (controller.Get() != _boundTo) Reset();
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Bool)) p->b = value;
}
bool Animator::GetBool(const std::string& name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Bool);
    return p && p->b;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Int)) p->i = value;
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Float)) p->f = value;
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
// A trigger shares the bool slot and stays set until a transition that tested it is taken, or
// until ResetTrigger or Reset clears it.
void Animator::SetTrigger(const std::string& name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger)) p->b = false;
}

// ---- playback -----------------------------------------------------------------

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    Sync();
    if (layer != 0 && layer != -1) {
        WarnOnce("layer", "Animator on '" + GetGameObject()->GetName() + "': only layer 0 exists");
        return;
    }
    int index = _boundTo ? _boundTo->StateIndex(state) : -1;
    // State names win; only when none matches is the name tried as a clip name. The loop does not
    // stop early, so of several states with that clip the last one is chosen.
    if (index < 0 && _boundTo)
        for (size_t i = 0; i < _boundTo->states.size(); ++i)
            if (const AnimationClip* c = _boundTo->states[i].clip.Get(); c && c->GetName() == state)
                index = int(i);
    if (index < 0) {
        WarnOnce("state:" + state,
                 "Animator on '" + GetGameObject()->GetName() + "': no state '" + state + "'");
        return;
    }
    // Negative infinity asks to play without restarting: a state already playing is left
    // untouched, and another one starts at 0.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        if (index == _state) return;
        normalizedTime = 0.0f;
    }
    // Set before the next line because StateLength reads `_state`. Starting at 0.5 in a state with
    // a 2-second clip must give 1 second, whatever clip played before.
    _state = index;
    EnterState(index, normalizedTime * StateLength());
    // Shows the pose at once instead of waiting for the next Advance.
    ShowPose();
}

// The serial rises even when the same state is entered again, which comparing indexes would miss.
// The entry flag lets an event placed exactly at the start time fire.
void Animator::EnterState(int index, float stateTime) {
    _state = index;
    _time = stateTime;
    _entryInclusive = true;
    ++_stateSerial;
}

// Always positive, so callers can divide by it. A state without a clip, or with one of no length,
// counts as 1 second long.
float Animator::StateLength() const {
    const AnimatorController* c = Bound();
    if (!c || _state < 0) return 1.0f;
    const AnimationClip* clip = c->states[size_t(_state)].clip.Get();
    return clip && clip->length > 0.0f ? clip->length : 1.0f;
}

// Multiplies the animator's speed, the state's speed and the optional float parameter: 2 * 0.5 * 3
// plays at 3. A missing parameter leaves the product as it is, and a negative result plays
// backwards. Needs a bound controller and a current state.
float Animator::StateSpeed() const {
    const AnimatorState& s = _boundTo->states[size_t(_state)];
    float v = speed * s.speed;
    if (!s.speedParameter.empty()) {
        const Param* p = FindParam(s.speedParameter, AnimatorParameterType::Float);
        if (p) v *= p->f;
    }
    return v;
}

// Not wrapped for loops: 5 seconds into a 2-second clip gives 2.5.
float Animator::GetCurrentNormalizedTime(int) const { return _state < 0 ? 0.0f : _time / StateLength(); }

std::string Animator::GetCurrentStateName() const {
    const AnimatorController* c = Bound();
    return c && _state >= 0 ? c->states[size_t(_state)].name : std::string();
}

bool Animator::IsInState(const std::string& name) const {
    // The index test keeps an empty name from matching when no state is playing, as the current
    // name is empty then too.
    return GetCurrentStateName() == name && _state >= 0;
}

const AnimationClip* Animator::GetCurrentClip() const {
    const AnimatorController* c = Bound();
    return c && _state >= 0 ? c->states[size_t(_state)].clip.Get() : nullptr;
}

// Reads the controller field itself, so a newly assigned controller is answered for before any
// Sync. A clip used by two states is listed twice.
std::vector<AnimationClip*> Animator::GetClips() const {
    std::vector<AnimationClip*> out;
    if (const AnimatorController* c = controller.Get())
        for (const AnimatorState& s : c->states)
            if (AnimationClip* clip = s.clip.Get()) out.push_back(clip);
    return out;
}

// ---- frame --------------------------------------------------------------------

void Animator::Advance(float deltaTime, float unscaledDeltaTime) {
    Sync();
    if (!_boundTo || _state < 0) return;
    float dt = updateMode == UpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime;
    float from = _time;
    const std::string& timeParameter = _boundTo->states[size_t(_state)].timeParameter;
    // A time parameter sets the position directly as a fraction of the length: 0.25 on a 4-second
    // clip shows 1 second. Frame time and speed then play no part.
    if (!timeParameter.empty()) {
        const Param* p = FindParam(timeParameter, AnimatorParameterType::Float);
        _time = (p ? p->f : 0.0f) * StateLength();
    } else {
        _time += dt * StateSpeed();
    }
    // Remembered before the events, since a handler may call Play, swap the controller or destroy
    // this animator. Going on after that would apply this frame's transition to a state just
    // entered.
    unsigned serial = _stateSerial;
    FireEvents(from, _time);
    if (serial != _stateSerial || !_boundTo || IsDestroyed()) return; // an event changed the state
    _entryInclusive = false;
    // Transitions come before the pose, so a newly entered state is shown from its start in this
    // same frame.
    TakeTransition();
    ShowPose();
}

// Fires the events between two state times in the order the playhead meets them, hence the
// reversed walks when playing backwards. It stops as soon as a handler changes the state or
// destroys the animator.
void Animator::FireEvents(float from, float to) {
    const AnimationClip* clip = GetCurrentClip();
    if (!clip || clip->events.empty() || from == to) return;
    const float length = clip->length;
    const unsigned serial = _stateSerial;
    const bool inclusive = _entryInclusive;
    auto fire = [&](const AnimationEventInfo& e) {
        FireEvent(e);
        return serial == _stateSerial && !IsDestroyed();
    };
    // An event fires when the playhead passes its time; the entry time itself counts.
    auto passed = [&](float at, float lo, float hi, bool forward) {
        // The start is left out and the end counted, so neighbouring frames do not fire an event
        // twice: going from 0 to 0.5 and on to 1, an event at 0.5 fires in the first step only.
        if (forward) return (inclusive && at == lo) || (lo < at && at <= hi);
        return (inclusive && at == hi) || (lo <= at && at < hi);
    };
    bool forward = to > from;
    if (!clip->loop || length <= 0.0f) {
        // State time runs on past the end of a clip that does not loop. With length 1, a step from
        // 1.2 to 1.4 clamps to 1 and 1, and the test below returns without firing the last event
        // again.
        float lo = std::clamp(std::min(from, to), 0.0f, std::max(length, 0.0f));
        float hi = std::clamp(std::max(from, to), 0.0f, std::max(length, 0.0f));
        if (lo == hi && !inclusive) return;
        if (forward) {
            for (const AnimationEventInfo& e : clip->events)
                if (passed(e.time, lo, hi, true) && !fire(e)) return;
        } else {
            for (auto it = clip->events.rbegin(); it != clip->events.rend(); ++it)
                if (passed(it->time, lo, hi, false) && !fire(*it)) return;
        }
        return;
    }
    // Looping: walk each pass of the clip between the two times.
    float lo = std::min(from, to), hi = std::max(from, to);
    // With length 2, a step from 3.5 to 4.5 covers passes 1 and 2, and an event at 0.2 is met at 2
    // * 2 + 0.2 = 4.2. Floor also numbers passes before zero correctly: -0.5 lies in pass -1.
    int firstPass = int(std::floor(lo / length));
    int lastPass = std::min(int(std::floor(hi / length)), firstPass + MaxLoopPasses);
    if (forward) {
        for (int k = firstPass; k <= lastPass; ++k)
            for (const AnimationEventInfo& e : clip->events)
                if (passed(float(k) * length + e.time, lo, hi, true) && !fire(e)) return;
    } else {
        for (int k = lastPass; k >= firstPass; --k)
            for (auto it = clip->events.rbegin(); it != clip->events.rend(); ++it)
                if (passed(float(k) * length + it->time, lo, hi, false) && !fire(*it)) return;
    }
}

void Animator::FireEvent(const AnimationEventInfo& e) {
    GameObject* go = GetGameObject();
    Ref<Animator> self(this);
    // The components are copied into weak references first, because a handler may add or destroy
    // components while the calls are going on.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : go->Components())
        receivers.emplace_back(c.get());
    bool received = false;
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        if (!c) continue;
        const TypeInfo* type = TypeRegistry::Instance().Of(*c);
        // Each component that has a method of this name is called, not just the first one found.
        const MethodInfo* m = type ? type->FindMethod(e.functionName) : nullptr;
        if (!m) continue;
        received = true;
        MethodArg arg;
        // The method's own argument kind chooses which of the event's parameters is passed.
        switch (m->arg) {
        case ArgKind::None:
            break;
        case ArgKind::Bool:
            arg = e.intParameter != 0;
            break;
        case ArgKind::Int:
            arg = e.intParameter;
            break;
        case ArgKind::Float:
            arg = e.floatParameter;
            break;
        case ArgKind::String:
            arg = e.stringParameter;
            break;
        case ArgKind::Object:
            arg = e.objectParameter;
            break;
        }
        // A throwing handler is logged and still counts as a receiver; the remaining components
        // get their call.
        try {
            m->Invoke(c, arg);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        // Once a handler has destroyed the animator no member may be touched, including the
        // warning below.
        if (!self) return;
    }
    if (!received)
        WarnOnce("event:" + e.functionName, "Animator on '" + go->GetName() + "': animation event '" +
                                                e.functionName +
                                                "' has no receiver; add a component with that method");
}

// All conditions must hold, so a transition without conditions passes as soon as its exit time
// allows.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        int i = _boundTo->ParameterIndex(c.parameter);
        // An unknown parameter blocks the transition rather than being ignored.
        if (i < 0 || size_t(i) >= _params.size()) return false;
        const AnimatorParameter& def = _boundTo->parameters[size_t(i)];
        const Param& p = _params[size_t(i)];
        // Every type is brought to a float for the comparisons; a set bool or trigger counts as 1.
        float value = def.type == AnimatorParameterType::Float ? p.f
                      : def.type == AnimatorParameterType::Int ? float(p.i)
                                                               : (p.b ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::If:
            ok = p.b;
            break;
        case ConditionMode::IfNot:
            ok = !p.b;
            break;
        case ConditionMode::Greater:
            ok = value > c.threshold;
            break;
        case ConditionMode::Less:
            ok = value < c.threshold;
            break;
        case ConditionMode::Equals:
            ok = value == c.threshold;
            break;
        case ConditionMode::NotEqual:
            ok = value != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// The controller's order is the priority: the first transition that qualifies is taken and the
// rest wait for a later frame.
bool Animator::TakeTransition() {
    const std::string& current = _boundTo->states[size_t(_state)].name;
    for (const AnimatorTransition& t : _boundTo->transitions) {
        bool anyState = t.from.empty();
        if (!anyState && t.from != current) continue;
        // Without this, an any-state transition whose conditions keep holding would restart its
        // own target every frame.
        if (anyState && t.to == current) continue;
        // Measured in unwrapped lengths: on a 2-second clip, 0.9 opens at 1.8 seconds and 1.5
        // halfway through a loop's second pass.
        if (t.hasExitTime && GetCurrentNormalizedTime() < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        int to = _boundTo->StateIndex(t.to);
        if (to < 0) {
            WarnOnce("to:" + t.to, "Animator on '" + GetGameObject()->GetName() +
                                       "': transition to unknown state '" + t.to + "'");
            continue;
        }
        // A transition uses up the triggers it tested.
        for (const AnimatorCondition& c : t.conditions) {
            // Reached only when the transition is certain to be taken, so one that fails a
            // condition or names an unknown state leaves its triggers set.
            int i = _boundTo->ParameterIndex(c.parameter);
            if (i >= 0 && _boundTo->parameters[size_t(i)].type == AnimatorParameterType::Trigger)
                _params[size_t(i)].b = false;
        }
        EnterState(to, 0.0f);
        return true;
    }
    return false;
}

// The state time is mapped to clip time here, so `_time` itself can keep counting past the length.
// A state without a clip leaves the object as it was.
void Animator::ShowPose() {
    if (const AnimationClip* clip = GetCurrentClip()) clip->Sample(GetTransform(), clip->ClipTime(_time));
}

} // namespace eng
