#pragma once
// OnTriggerObjectAction: a trigger volume that waits for one object: its
// collider entering raises OnTrigger, leaving raises TriggerExit; every other
// collider is ignored.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class OnTriggerObjectAction : public eng::Component {
    ENG_TYPE(OnTriggerObjectAction)
public:
    // Designer data
    eng::Ref<eng::GameObject> waitedObject;
    eng::EventList<> OnTrigger;
    eng::EventList<> TriggerExit;

    // Lifecycle
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    std::vector<eng::DataIssue> CheckData() const override;

private:
    bool IsWaited(const eng::Collider* other) const;
};

} // namespace game
