#pragma once
// Graphic: base of everything the interface draws (images, texts). A graphic
// fills a mesh of quads in its rectangle's local space; effects on the same
// object (Shadow, Outline) may change that mesh; the interface module then
// places it on the screen, tinted by canvas groups, clipped and masked.

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiMaterial.h"

namespace eng {

class Canvas;
class GlyphAtlas;
class RectTransform;

// One quad of a graphic's mesh: corners bottom-left, bottom-right, top-right, top-left.
struct UiMeshQuad {
    Vector2 pos[4];
    Vector2 uv[4]{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color color = Color::White();
    std::shared_ptr<const CpuImage> texture;
};
using UiMesh = std::vector<UiMeshQuad>;

// What a graphic may need while it fills its mesh.
struct UiMeshContext {
    float pixelScale = 1.0f;      // screen pixels per local unit
    GlyphAtlas* glyphs = nullptr; // where texts get their glyph images
};

class Graphic : public Component {
    ENG_TYPE(Graphic)
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Drawing-material hook; see UiMaterial for the stencil properties read.
    UiMaterial material;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Colour
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    // Tint and alpha that transitions apply on top of color (button states, toggle marks).
    void CrossFadeColor(Color tint) { _tint = tint; }
    void CrossFadeAlpha(float alpha) { _fadeAlpha = alpha; }
    Color GetCrossFadeColor() const { return _tint; }
    float GetCrossFadeAlpha() const { return _fadeAlpha; }
    // color times the transition tint and alpha.
    Color GetDrawColor() const;

    // Placement
    RectTransform* GetRectTransform() const;
    // The canvas this graphic draws in (nearest enabled canvas above), or nullptr.
    Canvas* GetCanvas() const;

    // Drawing
    // The material used this frame: `material` with the stencil of the masks around the graphic.
    virtual UiMaterial GetMaterialForRendering() const;
    // Fills the mesh in the local space of the rectangle `rect`.
    virtual void PopulateMesh(UiMesh& mesh, const Rect& rect, const UiMeshContext& ctx) const;
    // True when a ray at this screen point should hit the graphic (inside its rectangle by default).
    virtual bool Raycast(Vector2 screenPoint) const;

    // Set by the interface module while it lays out: how many masks enclose this graphic.
    void SetMaskDepth(int depth) { _maskDepth = depth; }
    int GetMaskDepth() const { return _maskDepth; }

protected:
    // A quad covering `r` with the sprite uv range [uvMin, uvMax].
    static UiMeshQuad MakeQuad(const Rect& r, Vector2 uvMin, Vector2 uvMax, Color c,
                               std::shared_ptr<const CpuImage> texture);

private:
    mutable Ref<RectTransform> _rect;
    Color _tint = Color::White();
    float _fadeAlpha = 1.0f;
    int _maskDepth = 0;
};

} // namespace eng
