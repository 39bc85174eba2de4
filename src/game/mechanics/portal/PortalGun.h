#pragma once
// PortalGun: a small gun that swings back and forth and fires a short-lived
// projectile. The scene wires its shot to the portals (typically SetPos and
// ReLocate of the portal it moves). It fires only while loaded; the
// projectile reloads it when its life ends.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/tween/Tween.h"

namespace eng {
class Transform;
}

namespace game {

class PortalBullet;

class PortalGun : public eng::Component {
    ENG_TYPE(PortalGun)
public:
    // Designer data
    eng::EventList<> OnShoot;
    eng::EventList<> OnReload;
    eng::Ref<PortalBullet> fx_Bulet;
    eng::Ref<eng::Transform> _portalGun; // the gun model that swings
    eng::Vector3 _targetRotate{0, 0, 0}; // the far end of the swing, local Euler angles
    bool _haveBulet = true;
    bool isPlay = false; // the swing exists

    static constexpr float SwingDegreesPerSecond = 27.0f;

    // The projectile and the gun model are set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // While loaded: starts the endless swing (the first time) or resumes it.
    void Rotate();
    // While loaded: fires the projectile along the gun's back and pauses the swing.
    void StartBulet();
    // Pauses the gun model's tweens.
    void StopRotate();
    // The projectile's life ended: loaded again.
    void Reload();

private:
    eng::Tween _swing;
    eng::DataVerdict _data;
};

} // namespace game
