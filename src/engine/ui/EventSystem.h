#pragma once
// EventSystem: owns the selection and runs the input module on its object
// (a StandaloneInputModule) once per frame, in the input phase. Of several
// enabled event systems only the first one enabled runs ("current").

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/ui/EventData.h"

namespace eng {

class BaseInputModule;

class EventSystem : public Component {
    ENG_TYPE(EventSystem)
public:
    // Selected when navigation starts with nothing selected.
    Ref<GameObject> firstSelectedGameObject;
    // Arrow keys, submit and cancel reach the selection.
    bool sendNavigationEvents = true;
    // Pixels a pressed pointer moves before a drag begins.
    int pixelDragThreshold = 10;

    void OnEnable() override;
    void OnDisable() override;

    // The event system that runs in the current world, or nullptr.
    static EventSystem* Current();
    bool IsCurrent() const { return Current() == this; }

    // Selection
    GameObject* GetCurrentSelectedGameObject() const { return _selected.Get(); }
    // Deselects the old selection and selects the new one (each told by its handlers).
    void SetSelectedGameObject(GameObject* go);
    // True while a selection change is running its handlers (a nested change is refused).
    bool AlreadySelecting() const { return _selecting; }

    // Pointer
    // Every interface graphic under the screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // True when the pointer (mouse -1 or a finger id) is over an interface object.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    BaseInputModule* CurrentInputModule() const;

    // Runs the input module; the interface module calls it in the input phase.
    void Process();

private:
    Ref<GameObject> _selected;
    bool _selecting = false;
};

} // namespace eng
