#pragma once
// HeaderTrigger: a socket for one object. When that object's collider enters
// the volume (or PutIn is called), the object is seated: parented here at
// the socket's origin with no rotation of its own; OnPutIn fires, each time.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class HeaderTrigger : public eng::Component {
    ENG_TYPE(HeaderTrigger)
public:
    // Designer data
    eng::Ref<eng::GameObject> putedObject;
    eng::EventList<> OnPutIn;

    // Lifecycle
    void OnTriggerEnter(eng::Collider* other) override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    void PutIn();
};

} // namespace game
