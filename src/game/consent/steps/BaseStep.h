#pragma once
// BaseStep: one step of the consent flow, a configuration asset of its class.
// The settings asset lists the configured steps in order and names three
// single steps used elsewhere (init, settings CMP, prewarmed ATT). The assets
// live for the whole run and keep their fields between runs of a step.

#include <string>

#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Task.h"

namespace game {

class UserConsentSettings;
class UserConsentLocalization;
class UserConsentContext;

class BaseStep : public eng::ConfigAsset {
    ENG_TYPE(BaseStep)
public:
    // Whether the flow runs this step now.
    virtual bool IsStepReadyToDo(UserConsentContext& context) = 0;
    // Runs the step; the task completes when it has ended.
    virtual eng::Task<void> DoStep(UserConsentSettings& settings, UserConsentLocalization& localization,
                                   UserConsentContext& context) = 0;

    // The step's class name ("GdprStep").
    std::string ClassName() const;
    // The class name in the library's namespace ("ZRT.Steps.GdprStep").
    std::string QualifiedName() const { return "ZRT.Steps." + ClassName(); }
};

} // namespace game
