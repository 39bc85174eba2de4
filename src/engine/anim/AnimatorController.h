#pragma once
// AnimatorController: the state machine an Animator plays (a configuration
// asset file, {"type": "AnimatorController", "fields": {...}}): parameters,
// states with their clips, and transitions with conditions.

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"

namespace eng {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorParameter : Record {
    ENG_TYPE(AnimatorParameter)
public:
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorState : Record {
    ENG_TYPE(AnimatorState)
public:
    std::string name;
    Ref<AnimationClip> clip; // none: an empty state of length 1 s
    float speed = 1.0f;
    // A float parameter multiplying the speed (empty: none).
    std::string speedParameter;
    // A float parameter that is the state's normalised time (empty: the state plays on by itself).
    std::string timeParameter;
};

// If/IfNot test a bool or trigger; Greater/Less a float or int; Equals/NotEqual an int.
enum class ConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

struct AnimatorCondition : Record {
    ENG_TYPE(AnimatorCondition)
public:
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

// A switch from one state (any state when `from` is empty) to another, taken
// when every condition holds and, with an exit time, once the state's
// normalised time reached it. Switches are immediate (no blending).
struct AnimatorTransition : Record {
    ENG_TYPE(AnimatorTransition)
public:
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

class AnimatorController : public ConfigAsset {
    ENG_TYPE(AnimatorController)
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name) { SetName(std::move(name)); }

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state

    // Lookups (-1 when absent)
    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;
};

} // namespace eng
