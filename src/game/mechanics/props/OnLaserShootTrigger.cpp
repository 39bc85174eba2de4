/*
 * Lets the beam push hits in through LaserShoot, while Update notices when they stop. They meet in
 * _hasLaser, which LaserShoot sets and Update consumes.
 */
#include "game/mechanics/props/OnLaserShootTrigger.h"

#include "engine/core/Time.h"

namespace game {

void OnLaserShootTrigger::Awake() {
    _curTimeToTrigger = timeToTrigger;
    ShowBox(false);
}

void OnLaserShootTrigger::Update() {
    if (_hasLaser) {
        // Used up here, so the next Update needs a new hit to keep the box shown and the charge
        // running.
        _hasLaser = false;
        return;
    }
    ShowBox(false);
    if (updateTime) _curTimeToTrigger = timeToTrigger;
}

void OnLaserShootTrigger::LaserShoot() {
    if (!IsActiveAndEnabled()) return; // a switched-off target takes no charge
    _hasLaser = true;
    ShowBox(true);
    // At 0.25 s a frame, a 1 s charge runs out on the fourth hit; later hits stop here until a
    // break with updateTime refills it.
    if (_curTimeToTrigger <= 0.0f) return; // already activated
    _curTimeToTrigger -= eng::Time::deltaTime();
    if (_curTimeToTrigger <= 0.0f) onActivate.Invoke();
}

void OnLaserShootTrigger::ShowBox(bool shown) {
    // Compared first, so a steady beam does not call SetActive every frame.
    if (colorBox && colorBox->ActiveSelf() != shown) colorBox->SetActive(shown);
}

ENG_REFLECT(OnLaserShootTrigger, eng::Component) {
    ENG_FIELD(timeToTrigger);
    ENG_FIELD(onActivate);
    ENG_FIELD(colorBox);
    ENG_FIELD(updateTime);
    ENG_METHOD(LaserShoot);
}

} // namespace game
