/*
 * Swings the gun model and fires the projectile, both gated by _haveBulet. A shot clears that flag
 * and pauses the swing; the end of the flight calls Reload, which sets it again. The swing is one
 * tween, kept through pauses and resumed by the next Rotate.
 */
#include "game/mechanics/portal/PortalGun.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/mechanics/portal/PortalBullet.h"

namespace game {

std::vector<eng::DataIssue> PortalGun::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!fx_Bulet) issues.push_back({"fx_Bulet", "set it to the gun's projectile (a PortalBullet)"});
    if (!_portalGun) issues.push_back({"_portalGun", "set it to the gun model that swings"});
    return issues;
}

void PortalGun::Rotate() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    if (!_haveBulet) return;
    isPlay = true;
    // A new tween would take the paused pose as one end of its swing, so the existing one is
    // resumed.
    if (_swing.IsActive()) {
        _swing.Play();
        return;
    }
    eng::Transform* model = _portalGun.Get();
    // The duration follows the angle: from (0,0,0) to (0,54,0) is 54 degrees, 2 seconds each way.
    const float degrees = glm::length(model->GetLocalEulerAngles() - _targetRotate);
    _swing = eng::Tweens::LocalRotate(model, _targetRotate, degrees / SwingDegreesPerSecond)
                 .SetEase(eng::Ease::Linear)
                 .SetLoops(-1, eng::LoopType::Yoyo);
}

void PortalGun::StartBulet() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    if (!_haveBulet) return;
    // Cleared before OnShoot, so a listener that calls StartBulet or Rotate finds the gun empty.
    _haveBulet = false;
    PortalBullet* bullet = fx_Bulet.Get();
    // The last flight left the projectile where it ended; each shot starts from its parent's
    // origin.
    bullet->GetTransform()->SetLocalPosition(eng::Vec3::zero);
    StopRotate();
    bullet->Shoot(-GetTransform()->Forward());
    OnShoot.Invoke();
}

void PortalGun::StopRotate() {
    if (eng::Transform* model = _portalGun.Get()) eng::Tweens::Pause(model);
}

void PortalGun::Reload() {
    // Set before the event, so a listener can fire again at once.
    _haveBulet = true;
    OnReload.Invoke();
}

ENG_REFLECT(PortalGun, eng::Component) {
    ENG_FIELD(OnShoot);
    ENG_FIELD(OnReload);
    ENG_FIELD(fx_Bulet);
    ENG_FIELD(_portalGun);
    ENG_FIELD(_targetRotate);
    ENG_FIELD(_haveBulet);
    ENG_FIELD(isPlay);
    ENG_METHOD(Rotate);
    ENG_METHOD(StartBulet);
    ENG_METHOD(StopRotate);
    ENG_METHOD(Reload);
}

} // namespace game
