/*
 * Holds one tank's level and shows it on the water model, with a spill effect that can be switched
 * on and off. It moves no water by itself: a caller adds Step to CurrentWater or takes it off and
 * passes the result to SetCurrentWater, which stores it and redraws through SetScale. No limit is
 * applied on the way, so keeping to maxHeightWater is the caller's part.
 */
#include "game/mechanics/water/WaterTank.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

void WaterTank::Start() {
    eng::ReportDataIssues(*this);
    maxHeightWater = heightTank;
}

std::vector<eng::DataIssue> WaterTank::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!(heightTank > 0.0f))
        issues.push_back(
            {"heightTank", "set it to the tank's full height, above 0 (the water model is scaled by it)"});
    if (!_waterObj) issues.push_back({"_waterObj", "set it to the water surface model of the tank"});
    return issues;
}

void WaterTank::SetCurrentWater(float level) {
    _currentWater = level;
    SetScale(level);
}

// With _speed 1 and a fixed step of 0.02 this is 0.02 per call, however long the frame took.
float WaterTank::Step() const { return _speed * eng::Time::fixedDeltaTime(); }

void WaterTank::SetScale(float curWater) {
    eng::GameObject* water = _waterObj.Get();
    if (!water || !(heightTank > 0.0f)) return; // bad designer data: reported at start
    eng::Transform* t = water->GetTransform();
    t->SetLocalPosition({0.0f, curWater, 0.0f});
    // In a tank 2 high, level 0.5 places the model at y 0.5 with a z scale of -0.25.
    t->SetLocalScale({1.0f, 1.0f, -curWater / heightTank});
}

void WaterTank::Spilling(bool value) {
    eng::ParticleSystem* spill = _particleWaterSpill.Get();
    if (!spill) return; // a tank without an effect never spills
    // Callers may repeat the same value every frame; testing IsPlaying keeps the sound from being
    // started again each time.
    if (value && !spill->IsPlaying()) {
        spill->Clear();
        eng::AudioManager::Current().PlaySoundAt(eng::Sound<"Water", "rain">, GetTransform(), 0.8f);
        spill->Play();
    } else if (!value && spill->IsPlaying()) {
        eng::AudioManager::Current().StopAllSoundsOfTransform(GetTransform());
        spill->Stop();
    }
}

ENG_REFLECT(WaterTank, eng::Component) {
    ENG_FIELD(_speed);
    ENG_FIELD(canSpillOut);
    ENG_FIELD(heightTank);
    ENG_FIELD(maxHeightWater);
    ENG_FIELD(priority);
    ENG_FIELD(_waterObj);
    ENG_FIELD(hole);
    ENG_FIELD(_particleWaterSpill);
    ENG_FIELD(_currentWater);
    ENG_METHOD(SetSpeed);
    ENG_METHOD(SetCanSpillOut);
    ENG_METHOD(SetCurrentWater);
    ENG_METHOD(SetScale);
    ENG_METHOD(Spilling);
}

ENG_REFLECT(HoleTank, eng::Record) {
    ENG_FIELD(heightHole);
    ENG_FIELD(waterTankConnection);
}

} // namespace game
