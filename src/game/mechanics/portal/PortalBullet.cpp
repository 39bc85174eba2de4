/*
 * Runs the projectile's flight as a routine that normally lives on the gun. A shot refills the
 * life and shows the object before the routine starts; the routine then moves it frame by frame
 * until the life drops below zero or the object is hidden, and ends by reloading the gun.
 */
#include "game/mechanics/portal/PortalBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "game/mechanics/portal/PortalGun.h"

namespace game {

std::vector<eng::DataIssue> PortalBullet::CheckData() const {
    if (_portalGun) return {};
    return {{"_portalGun", "set it to the gun that fires it; the gun reloads when the flight ends"}};
}

void PortalBullet::Shoot(const eng::Vector3& dir) {
    _lifeTime = _startLifeTime;
    GetGameObject()->SetActive(true);
    // The flight runs on the gun: hiding the projectile would stop a routine of its own.
    PortalGun* gun = _portalGun.Get();
    if (gun && gun->IsActiveAndEnabled())
        gun->StartCoroutine(Fly(dir));
    else
        StartCoroutine(Fly(dir));
}

eng::Routine PortalBullet::Fly(eng::Vector3 dir) {
    // The gun may outlive the projectile, so this reference is tested after each wait, before a
    // member is touched.
    eng::Ref<PortalBullet> self = this;
    for (bool first = true;; first = false) {
        if (!self) co_return;
        if (!first) GetTransform()->Translate(dir * eng::Time::deltaTime() * Speed, eng::Space::Self);
        // Zero still counts as alive: a life of 1.0 with 0.25 s frames gives five moves before the
        // hide.
        if (GetGameObject()->ActiveSelf() && _lifeTime >= 0.0f) {
            _lifeTime -= eng::Time::deltaTime();
            co_await eng::NextFrame{};
            continue;
        }
        GetGameObject()->SetActive(false);
        // An early hide from outside ends up here too, so the gun is not left empty.
        if (PortalGun* gun = _portalGun.Get()) gun->Reload();
        co_return;
    }
}

ENG_REFLECT(PortalBullet, eng::Component) {
    ENG_FIELD(_portalGun);
    ENG_FIELD(_lifeTime);
    ENG_FIELD(_startLifeTime);
}

} // namespace game
