/*
 * Registers the fields of the controller asset and its records for reflection, and finds states
 * and parameters by a linear search over their names.
 */
#include "engine/anim/AnimatorController.h"

namespace eng {

ENG_REFLECT(AnimatorParameter, eng::Record) {
    ENG_FIELD(name);
    ENG_FIELD(type);
    ENG_FIELD(defaultFloat);
    ENG_FIELD(defaultInt);
    ENG_FIELD(defaultBool);
}

ENG_REFLECT(AnimatorState, eng::Record) {
    ENG_FIELD(name);
    ENG_FIELD(clip);
    ENG_FIELD(speed);
    ENG_FIELD(speedParameter);
    ENG_FIELD(timeParameter);
}

ENG_REFLECT(AnimatorCondition, eng::Record) {
    ENG_FIELD(parameter);
    ENG_FIELD(mode);
    ENG_FIELD(threshold);
}

ENG_REFLECT(AnimatorTransition, eng::Record) {
    ENG_FIELD(from);
    ENG_FIELD(to);
    ENG_FIELD(conditions);
    ENG_FIELD(hasExitTime);
    ENG_FIELD(exitTime);
}

ENG_REFLECT(AnimatorController, eng::ConfigAsset) {
    ENG_FIELD(parameters);
    ENG_FIELD(states);
    ENG_FIELD(transitions);
    ENG_FIELD(defaultState);
}

// The match is exact, and the first one wins when names repeat: with states Idle, Run, Run, "Run"
// gives 1 and "Jump" gives -1. Test for a negative result before using it to index `states`.
int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

} // namespace eng
