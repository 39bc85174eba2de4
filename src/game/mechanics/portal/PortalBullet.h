#pragma once
// PortalBullet: the portal gun's projectile, a short-lived effect. A shot
// shows it and moves it at 5 units per second along its own axes for about
// its life, then hides it and reloads the gun.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/routine/Routine.h"

namespace game {

class PortalGun;

class PortalBullet : public eng::Component {
    ENG_TYPE(PortalBullet)
public:
    // Designer data
    eng::Ref<PortalGun> _portalGun;
    float _lifeTime = 1.0f; // seconds left of the flight
    float _startLifeTime = 1.0f;

    static constexpr float Speed = 5.0f;

    // The gun is set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Flies along dir (taken in its own axes) until its life ends.
    void Shoot(const eng::Vector3& dir);

private:
    eng::Routine Fly(eng::Vector3 dir);
};

} // namespace game
