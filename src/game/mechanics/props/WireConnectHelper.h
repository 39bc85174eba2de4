#pragma once
// WireConnectHelper: a socket that pulls its plug in. In every physics step
// while the plug (target) stays in the socket's trigger zone, the plug's body
// is moved lerpT of the remaining way to the socket, position and rotation;
// once it is within 0.1 it is put in place for good (kinematic, its joint
// gone, parented to the socket) and OnConnect is raised, once.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class WireConnectHelper : public eng::Component {
    ENG_TYPE(WireConnectHelper)
public:
    // Designer data
    eng::EventList<> OnConnect;
    float lerpT = 0.2f;              // share of the remaining way covered per physics step
    eng::Ref<eng::Transform> target; // the plug

    // Lifecycle
    void OnTriggerStay(eng::Collider* other) override;
    // The plug is set.
    std::vector<eng::DataIssue> CheckData() const override;

    bool Connected() const { return i != 0; }

private:
    void Connect(eng::Rigidbody* body);

    eng::Ref<eng::Rigidbody> _targetRig;
    int i = 0; // 1 once connected
};

} // namespace game
