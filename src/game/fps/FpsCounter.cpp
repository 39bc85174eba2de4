/*
 * Averages recent frame rates with a ring buffer: Update overwrites the oldest slot, then sums all
 * slots again.
 */
#include "game/fps/FpsCounter.h"

#include <cstdint>

#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float MaxFrameRate = 1'000'000.0f;
}

void FpsCounter::Update() {
    // Catches the first frame and a changed range, which keeps the index and the division below
    // valid.
    if (_frameRange <= 0 || _fpsBuffer.size() != size_t(_frameRange)) InitBuffer();
    _fpsBuffer[size_t(_fpsBufferIndex)] = FrameRate(eng::Time::unscaledDeltaTime());
    if (++_fpsBufferIndex >= _frameRange) _fpsBufferIndex = 0;
    // At the highest rate, 2,148 slots would already overflow a 32-bit sum.
    int64_t sum = 0;
    for (int rate : _fpsBuffer)
        sum += rate;
    _averageFps = int(sum / _frameRange);
}

int FpsCounter::FrameRate(float unscaledDeltaTime) {
    // The negated test also catches NaN, whose conversion to int is undefined.
    if (!(unscaledDeltaTime > 0.0f)) return int(MaxFrameRate);
    float rate = 1.0f / unscaledDeltaTime;
    return int(rate < MaxFrameRate ? rate : MaxFrameRate);
}

void FpsCounter::InitBuffer() {
    if (_frameRange <= 0) _frameRange = 1;
    _fpsBuffer.assign(size_t(_frameRange), 0);
    _fpsBufferIndex = 0;
}

ENG_REFLECT(FpsCounter, eng::Component) { ENG_FIELD(_frameRange); }

} // namespace game
