#pragma once
// MaskOpener: a trigger at a room's entrance; when the avatar walks in, the
// room's dissolving mask fades away and the opener switches itself off (it
// works once).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Collider;
class GameObject;
} // namespace eng

namespace game {

class OpeningZone;

class MaskOpener : public eng::Component {
    ENG_TYPE(MaskOpener)
public:
    // Designer data
    eng::Ref<OpeningZone> zone;
    eng::Ref<eng::GameObject> player; // the avatar

    void OnTriggerEnter(eng::Collider* other) override;
    std::vector<eng::DataIssue> CheckData() const override;
};

} // namespace game
