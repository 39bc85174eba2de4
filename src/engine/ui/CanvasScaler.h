#pragma once
// CanvasScaler: how canvas units map to screen pixels on the canvas's object.
// Constant pixel size uses scaleFactor; scale-with-screen-size fits a
// reference resolution to the screen by width, height or a blend of both.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace eng {

class CanvasScaler : public Component {
    ENG_TYPE(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height (blended logarithmically in between).
    float matchWidthOrHeight = 0.0f;

    // Canvas units to pixels for a screen of this size.
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
};

} // namespace eng
