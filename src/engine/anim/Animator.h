#pragma once
// Animator: plays the states of an AnimatorController on its object. Each
// frame (in the animation phase, after the routines) it moves the current
// state on by the frame time times its own speed, the state's speed and the
// state's speed parameter, fires the animation events the clip passed (once
// per pass, also when playing backwards), takes the first transition whose
// conditions hold, and shows the clip's pose. One layer (layer 0).
//
// Animation events call the method of that name, with the clip event's
// argument that fits it, on every component of the animator's object that
// registers such a method (ENG_METHOD); none found is an error logged once.

#include <limits>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace eng {

class Animator : public Component {
    ENG_TYPE(Animator)
public:
    enum class UpdateMode { Normal = 0, UnscaledTime = 1 };

    // Designer fields
    Ref<AnimatorController> controller;
    // Playback speed of the whole animator (0 holds the pose, negative plays backwards).
    float speed = 1.0f;
    UpdateMode updateMode = UpdateMode::Normal;

    // Lifecycle
    void Awake() override;

    // Parameters (an unknown name is logged once and ignored)
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    // Stays set until a transition uses it or ResetTrigger.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Playback
    // Jumps to a state (or the state playing a clip of that name) at a normalised time; without a time,
    // a state already playing goes on and another starts from its beginning. Layer 0 only.
    void Play(const std::string& state, int layer = 0,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    // Play with one argument, for scene wiring.
    void PlayState(const std::string& state) { Play(state); }
    // Time in the current state over its clip length (1 = one pass; may be below 0 or above 1).
    float GetCurrentNormalizedTime(int layer = 0) const;
    std::string GetCurrentStateName() const;
    bool IsInState(const std::string& name) const;
    const AnimationClip* GetCurrentClip() const;
    // The clips of the controller's states, in state order.
    std::vector<AnimationClip*> GetClips() const;
    // Starts over with a new controller (parameters at their defaults, default state).
    void SetController(AnimatorController* newController);

    // Frame (the animation phase calls this)
    void Advance(float deltaTime, float unscaledDeltaTime);

private:
    struct Param {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    void Reset();
    // Starts over when the controller field was changed or the controller destroyed.
    void Sync();
    // The controller the state was built for, or nullptr when it changed or went away.
    const AnimatorController* Bound() const { return controller.Get() == _boundTo ? _boundTo : nullptr; }
    Param* FindParam(const std::string& name, AnimatorParameterType type);
    const Param* FindParam(const std::string& name, AnimatorParameterType type) const;
    void EnterState(int index, float stateTime);
    float StateLength() const;
    float StateSpeed() const;
    void FireEvents(float from, float to);
    void FireEvent(const AnimationEventInfo& e);
    bool TakeTransition();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ShowPose();
    void WarnOnce(const std::string& key, const std::string& text) const;

    std::vector<Param> _params;
    int _state = -1;
    float _time = 0.0f;           // seconds into the current state
    bool _entryInclusive = false; // events at the entry time still fire
    unsigned _stateSerial = 0;    // changes whenever a state is entered
    const AnimatorController* _boundTo = nullptr;
    mutable std::vector<std::string> _warned;
};

} // namespace eng
