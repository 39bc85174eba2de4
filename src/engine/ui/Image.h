#pragma once
// Image: a sprite (or a plain colour without one), drawn whole (Simple) or
// partly (Filled: horizontal, vertical or radial by fillAmount).

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Sprite.h"

namespace eng {

class Image : public Graphic, public ILayoutElement {
    ENG_TYPE(Image)
public:
    enum class Type { Simple = 0, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    Ref<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    // Sprite and fill
    void SetSprite(Sprite* s) { sprite = s; }
    float GetFillAmount() const { return fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    // Graphic
    void PopulateMesh(UiMesh& mesh, const Rect& rect, const UiMeshContext& ctx) const override;

    // ILayoutElement: the sprite's size is the preferred size.
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;

private:
    Rect DrawRect(const Rect& rect) const;
    void FillLinear(UiMesh& mesh, const Rect& r, Vector2 uv0, Vector2 uv1, Color c) const;
    void FillRadial(UiMesh& mesh, const Rect& r, Vector2 uv0, Vector2 uv1, Color c) const;
};

} // namespace eng
