/*
 * Registers with the world's interface module while enabled, holds the selection and passes input
 * processing to a module on its own object. That module is picked anew on each call, so switching
 * modules takes effect at the next one. A selection change tells the old object first and then the
 * new one, with a flag held across both so that their handlers cannot start another.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UiModule.h"

namespace eng {

ENG_REFLECT(EventSystem, eng::Component) {
    ENG_FIELD(firstSelectedGameObject);
    ENG_FIELD(sendNavigationEvents);
    ENG_FIELD(pixelDragThreshold);
}

void EventSystem::OnEnable() {
    if (UiModule* ui = UiModule::Install(*GetGameObject()->GetWorld())) ui->RegisterEventSystem(this);
}

void EventSystem::OnDisable() {
    if (UiModule* ui = UiModule::Of(GetGameObject()->GetWorld())) ui->UnregisterEventSystem(this);
}

EventSystem* EventSystem::Current() {
    UiModule* ui = UiModule::Of(World::Current());
    return ui ? ui->CurrentEventSystem() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (_selecting) {
        Log::Error("EventSystem: cannot select '" + (go ? go->GetName() : std::string("nothing")) +
                   "' while a selection is changing");
        return;
    }
    // Selecting the current object again sends no events.
    if (_selected.Get() == go) return;
    _selecting = true;
    BaseEventData data;
    data.eventSystem = this;
    ExecuteEvents::Execute<IDeselectHandler>(_selected.Get(), data, &IDeselectHandler::OnDeselect);
    // Stored between the two events: OnDeselect handlers still see the old selection, OnSelect
    // handlers the new one.
    _selected = go;
    ExecuteEvents::Execute<ISelectHandler>(go, data, &ISelectHandler::OnSelect);
    // Reached even when a handler throws, because Execute catches and logs it; a flag left set
    // would refuse later changes.
    _selecting = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    UiModule* ui = UiModule::Of(GetGameObject()->GetWorld());
    return ui ? ui->RaycastAll(screenPoint) : std::vector<RaycastResult>{};
}

BaseInputModule* EventSystem::CurrentInputModule() const {
    // Asked every frame: the first enabled one, without a list of them.
    BaseInputModule* current = nullptr;
    GetGameObject()->ForEachComponent<BaseInputModule>([&](BaseInputModule* m) {
        // The walk continues after a match, so the test on current keeps the first.
        if (!current && m->IsActiveAndEnabled()) current = m;
    });
    return current;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* m = CurrentInputModule();
    return m && m->IsPointerOverGameObject(pointerId);
}

void EventSystem::Process() {
    if (BaseInputModule* m = CurrentInputModule()) m->Process();
}

} // namespace eng
