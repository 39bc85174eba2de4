/*
 * Turns a screen size into pixels per canvas unit, from a fixed factor or by fitting the reference
 * resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace eng {

ENG_REFLECT(CanvasScaler, eng::Component) {
    ENG_FIELD(uiScaleMode);
    ENG_FIELD(scaleFactor);
    ENG_FIELD(referenceResolution);
    ENG_FIELD(screenMatchMode);
    ENG_FIELD(matchWidthOrHeight);
}

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // A degenerate reference or screen cannot be fitted; keep pixels as they are.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1.0f;
    float sx = float(screenWidth) / referenceResolution.x;
    float sy = float(screenHeight) / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        // For 1600x600 against 800x600 the ratios are 2 and 1: Expand takes 1, Shrink 2.
        return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
        return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    float t = Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at t 0.5 give 1, where a linear
    // blend gives 1.25.
    return std::exp2(Mathf::LerpUnclamped(std::log2(sx), std::log2(sy), t));
}

} // namespace eng
