#pragma once
// BaseInputModule: turns player input into interface events for the event
// system on the same object. StandaloneInputModule is the standard one.

#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/ui/EventData.h"

namespace eng {

class EventSystem;

class BaseInputModule : public Component {
    ENG_TYPE(BaseInputModule)
public:
    // One frame of input (the event system calls it in the input phase).
    virtual void Process() = 0;
    virtual bool IsPointerOverGameObject(int pointerId) const = 0;
    // A press and release at a screen point, as a finger would make it; false without one.
    virtual bool Tap(Vector2 screenPoint) = 0;
    // A finger pressed at the first point, moved over the others in turn and lifted at the last, all
    // in this frame (enter, drag and drop events as a real finger makes them); false without one.
    virtual bool Drag(const std::vector<Vector2>& path) = 0;

    EventSystem* GetEventSystem() const;
};

} // namespace eng
