/*
 * Wraps properties of interface components as getter/setter tweens through To. The closures hold
 * the component as a raw pointer, so it is also passed as the tween's target, which ties the tween
 * to its lifetime and lets commands by target find it.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng::Tweens {

// Writes alpha too, so if a FadeTo runs on the same graphic, the one updated later in the frame
// decides the alpha.
Tween ColorTo(Graphic* g, Color to, float duration) {
    return To([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, to, duration, g);
}

Tween FadeTo(Graphic* g, float alpha, float duration) {
    return To([g] { return g->GetColor().a; },
              [g](float a) {
                  // Reads the colour afresh on each step, so red, green and blue changes made
                  // meanwhile survive.
                  Color c = g->GetColor();
                  c.a = a;
                  g->SetColor(c);
              },
              alpha, duration, g);
}

Tween FillTo(Image* image, float amount, float duration) {
    return To([image] { return image->GetFillAmount(); }, [image](float v) { image->SetFillAmount(v); },
              amount, duration, image);
}

Tween FadeTo(CanvasGroup* group, float alpha, float duration) {
    return To([group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); }, alpha,
              duration, group);
}

Tween AnchorTo(RectTransform* rect, Vector2 to, float duration) {
    return To([rect] { return rect->GetAnchoredPosition(); },
              [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, to, duration, rect);
}

Tween AnchorXTo(RectTransform* rect, float to, float duration) {
    return To([rect] { return rect->GetAnchoredPosition().x; },
              [rect](float x) {
                  // Takes the current y on each step, so AnchorXTo and AnchorYTo can run together
                  // on one rect.
                  rect->SetAnchoredPosition({x, rect->GetAnchoredPosition().y});
              },
              to, duration, rect);
}

Tween AnchorYTo(RectTransform* rect, float to, float duration) {
    return To([rect] { return rect->GetAnchoredPosition().y; },
              [rect](float y) {
                  rect->SetAnchoredPosition({rect->GetAnchoredPosition().x, y});
              },
              to, duration, rect);
}

} // namespace eng::Tweens
