#pragma once
// RotateCheck: watches an object's local y angle and raises OnTrueRotate
// every frame while it stands within 0.7 degrees of the wanted y of entry
// `Id` (the angle is read in (-180, 180], so a wanted -90 matches 270).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class RotateCheck : public eng::Component {
    ENG_TYPE(RotateCheck)
public:
    // Designer data
    eng::EventList<> OnTrueRotate;
    std::vector<eng::Vector3> _rotateCheck; // wanted angles; only y is compared
    int32_t _id = 0;

    // Lifecycle
    void Update() override;

    // Properties
    int32_t Id() const { return _id; }
    void SetId(int32_t value) { _id = value; }
};

} // namespace game
