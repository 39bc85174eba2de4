#pragma once
// OnLaserShootTrigger: a target that a laser beam charges. Each frame the
// beam hits it (LaserShoot) takes that frame's time off the charge left and
// shows colorBox; when the charge runs out onActivate is raised, once. A
// frame without a hit hides colorBox and, with updateTime, puts the whole
// charge back. The hit is noted for one frame, so the order in which the
// laser and the target update does not matter.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace game {

class OnLaserShootTrigger : public eng::Component {
    ENG_TYPE(OnLaserShootTrigger)
public:
    // Designer data
    float timeToTrigger = 1.0f; // seconds the beam must stay on
    eng::EventList<> onActivate;
    eng::Ref<eng::GameObject> colorBox; // shown while the beam hits; optional
    bool updateTime = true;             // a break in the beam starts the charge again

    // Lifecycle
    void Awake() override;
    void Update() override;

    // Operations
    // The beam hits the target this frame.
    void LaserShoot();

    float ChargeLeft() const { return _curTimeToTrigger; }

private:
    void ShowBox(bool shown);

    bool _hasLaser = false;
    float _curTimeToTrigger = 0.0f;
};

} // namespace game
