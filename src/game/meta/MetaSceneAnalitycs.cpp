/*
 * Times one stay in the hub and numbers it: Start raises the stored count before sending it, so
 * the first visit is 1, and OnDestroy reads that count back.
 */
#include "game/meta/MetaSceneAnalitycs.h"

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/integrations/AppMetricaWrapper.h"

namespace game {

void MetaSceneAnalitycs::Start() {
    const int count = eng::PlayerPrefs::GetInt(EnterCountKey, 0) + 1;
    eng::PlayerPrefs::SetInt(EnterCountKey, count);
    AppMetricaWrapper::EnterMetaScene(count);
    _enterTime = eng::Time::time();
    _curTime = _enterTime;
}

// Keeps the time of the last frame, so OnDestroy measures the visit without asking the clock
// during teardown.
void MetaSceneAnalitycs::Update() { _curTime = eng::Time::time(); }

void MetaSceneAnalitycs::OnDestroy() {
    // Only a visit that was counted is reported as left.
    if (!HasStarted()) return;
    AppMetricaWrapper::ExitMetaScene(eng::PlayerPrefs::GetInt(EnterCountKey, 0), _curTime - _enterTime);
}

ENG_REFLECT(MetaSceneAnalitycs, eng::Component) {}

} // namespace game
