/*
 * Finds a step's class name from its run-time type, or "BaseStep" when unregistered.
 */
#include "game/consent/steps/BaseStep.h"

namespace game {

std::string BaseStep::ClassName() const {
    const eng::TypeInfo* type = eng::TypeRegistry::Instance().Of(*this);
    return type ? type->name : "BaseStep";
}

ENG_REFLECT(BaseStep, eng::ConfigAsset) {}

} // namespace game
