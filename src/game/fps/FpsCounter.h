#pragma once
// FpsCounter: a rolling average of the frame rate over the last _frameRange
// frames (unscaled time). Slots not yet written count as 0, so the average
// rises over the first _frameRange frames after a start or a resize.

#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class FpsCounter : public eng::Component {
    ENG_TYPE(FpsCounter)
public:
    void Update() override;

    // The last computed average, in whole frames per second.
    int AverageFPS() const { return _averageFps; }
    // Frames averaged; a new value takes effect (with an empty buffer) at the next frame.
    int FrameRange() const { return _frameRange; }
    void SetFrameRange(int frames) { _frameRange = frames; }

private:
    // Rate of one frame; zero-length frames count as the highest rate so the sum never overflows.
    static int FrameRate(float unscaledDeltaTime);
    void InitBuffer();

    int _frameRange = 60;
    std::vector<int> _fpsBuffer;
    int _fpsBufferIndex = 0;
    int _averageFps = 0;
};

} // namespace game
