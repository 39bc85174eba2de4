#pragma once
// BoxTriggerKinematic: a zone that catches boxes. A body whose object enters
// it (with compareWithTag, unless that is empty) is frozen (kinematic) and
// carried by the zone until ReleaseBoxes lets every caught box fall, untagged
// so that it is not caught again.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Rigidbody;
}

namespace game {

class BoxTriggerKinematic : public eng::Component {
    ENG_TYPE(BoxTriggerKinematic)
public:
    // Designer data
    std::string compareWithTag; // empty: any object with a body

    // Lifecycle
    void OnTriggerEnter(eng::Collider* other) override;

    // Operations
    void ReleaseBoxes();

    // Queries
    const std::vector<eng::Ref<eng::Rigidbody>>& KinematicBoxes() const { return _kinematicBoxes; }

private:
    std::vector<eng::Ref<eng::Rigidbody>> _kinematicBoxes;
};

} // namespace game
