#pragma once
// What the interface hands the renderer each frame: textured, tinted quads in
// screen pixels (origin bottom left), back to front, with optional clipping
// and stencil use. Images the interface makes on the CPU (font atlases,
// sprites) travel as CpuImage and are uploaded by the renderer when their
// version changes.
//
// Stencil (masks): the interface's stencil is 0 at the start of each frame.
// Write sets it to stencilRef wherever the quad's fragment alpha (texture x
// colour) is above 0.001; TestEqual / TestNotEqual draw only where it equals /
// differs from stencilRef. A quad with colorWrite false touches only the stencil.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/platform/Screen.h"

namespace eng {

struct CpuImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, rows bottom to top
    // An image of white pixels that differ only in alpha (glyph pages) keeps one byte per pixel here
    // instead, rows bottom to top, and leaves rgba empty.
    std::vector<uint8_t> alpha;
    uint64_t version = 1; // bump after changing the pixels
    // Set by the asset loaders on images they made: the file the pixels were decoded from. Such an
    // image may let its pixels go (ImageFile::ReleasePixels) and decodes them again when they are
    // needed (ImageFile::RestorePixels); its version stays the same.
    std::shared_ptr<const std::string> file;
};

enum class StencilOp { None, Write, TestEqual, TestNotEqual };

struct UiQuad {
    // Corners in screen pixels: bottom-left, bottom-right, top-right, top-left (rotated rects allowed).
    Vector2 corners[4];
    Vector2 uvMin{0, 0};
    Vector2 uvMax{1, 1};
    // When set, corner i samples cornerUvs[i] and uvMin/uvMax are ignored (radial fills).
    bool hasCornerUvs = false;
    Vector2 cornerUvs[4]{};
    Color color = Color::White();
    std::shared_ptr<const CpuImage> texture; // nullptr: plain colour
    bool clip = false;
    Rect clipRect;
    StencilOp stencil = StencilOp::None;
    int stencilRef = 0;
    bool colorWrite = true;
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
};

// Something that draws interface on top of the 3D view (the canvas system).
class IUiDrawSource {
public:
    virtual ~IUiDrawSource() = default;
    // Appends this frame's quads for a screen of the given size.
    virtual void BuildDrawList(UiDrawList& out, int screenWidth, int screenHeight) = 0;
};

} // namespace eng
