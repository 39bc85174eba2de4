#pragma once
// Tween shortcuts for the interface, on the generic getter/setter tweens.
// Each targets what it drives (killed with it; Tweens::Kill(target) stops it).

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
} // namespace eng

namespace eng::Tweens {

// Colour of an image, a text or any graphic; FadeTo runs only its alpha.
Tween ColorTo(Graphic* g, Color to, float duration);
Tween FadeTo(Graphic* g, float alpha, float duration);
// Fill amount of a filled image (0..1).
Tween FillTo(Image* image, float amount, float duration);
// Alpha of a canvas group.
Tween FadeTo(CanvasGroup* group, float alpha, float duration);
// Anchored position of a rectangle (whole, or one axis).
Tween AnchorTo(RectTransform* rect, Vector2 to, float duration);
Tween AnchorXTo(RectTransform* rect, float to, float duration);
Tween AnchorYTo(RectTransform* rect, float to, float duration);

} // namespace eng::Tweens
