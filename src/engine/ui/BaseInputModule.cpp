/*
 * Finds the event system among the components of its own object, looked up afresh on each call.
 */
#include "engine/ui/BaseInputModule.h"

#include "engine/ui/EventSystem.h"

namespace eng {

ENG_REFLECT(BaseInputModule, eng::Component) {}

EventSystem* BaseInputModule::GetEventSystem() const { return GetComponent<EventSystem>(); }

} // namespace eng
