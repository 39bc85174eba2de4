/*
 * Rasterises a glyph on its first request, copies it onto the newest page and remembers it by
 * face, glyph index and pixel size, so a repeat costs one map lookup. Pages fill in shelves from
 * left to right, and only the last page takes new glyphs. BeginFrame has to run before a frame's
 * first Get, because clearing the map ends the references Get returned.
 */
#include "engine/ui/GlyphAtlas.h"

namespace eng {
namespace {
std::shared_ptr<CpuImage> NewPage() {
    auto page = std::make_shared<CpuImage>();
    page->width = page->height = GlyphAtlas::PageSize;
    page->alpha.assign(size_t(GlyphAtlas::PageSize) * GlyphAtlas::PageSize, 0);
    return page;
}
} // namespace

void GlyphAtlas::BeginFrame() {
    // The limit is tested only here, so a frame may run past it while drawing: 32 pages are kept,
    // 33 are dropped at the next call.
    if (int(_pages.size()) <= MaxPages) return;
    _pages.clear();
    _glyphs.clear();
    _faces.clear();
    _shelfX = _shelfY = _shelfHeight = 0;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w > PageSize || h > PageSize) return false;
    if (_pages.empty()) {
        _pages.push_back(NewPage());
        _shelfX = _shelfY = _shelfHeight = 0;
    }
    // A shelf is as tall as its tallest box. A box 20 wide at x 500 would end at 520, so it opens
    // the next shelf.
    if (_shelfX + w > PageSize) { // next shelf
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h > PageSize) { // next page
        _pages.push_back(NewPage());
        _shelfX = _shelfY = _shelfHeight = 0;
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(const Font& font, Font::GlyphRef g, int pixelSize) {
    const std::shared_ptr<const Font::Face>& face = font.FaceKey(g.face);
    Key key{face.get(), g.index, pixelSize};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    _faces.insert(face);
    Glyph out;
    Font::Bitmap bmp = font.Rasterize(g, pixelSize);
    int x = 0, y = 0;
    // One pixel of padding keeps neighbours from bleeding in when sampled.
    if (bmp.width > 0 && bmp.height > 0 && Place(bmp.width + 2, bmp.height + 2, x, y)) {
        CpuImage& page = *_pages.back();
        // Shelves fill the page from its top row down; texture rows run bottom to top.
        for (int r = 0; r < bmp.height; ++r) {
            // The first glyph on a page has y 0, so its top row lands in row 510 and row 511 stays
            // empty as padding.
            int row = PageSize - 1 - (y + 1 + r);
            uint8_t* dst = page.alpha.data() + size_t(row) * PageSize + size_t(x + 1);
            const uint8_t* src = bmp.coverage.data() + size_t(r) * size_t(bmp.width);
            std::copy(src, src + bmp.width, dst);
        }
        page.version++;
        float inv = 1.0f / float(PageSize);
        int top = PageSize - (y + 1);
        int bottom = top - bmp.height;
        out.page = _pages.back();
        out.uvMin = {float(x + 1) * inv, float(bottom) * inv};
        out.uvMax = {float(x + 1 + bmp.width) * inv, float(top) * inv};
        out.left = float(bmp.x0);
        // y0 counts down from the baseline, so the sign flips: y0 -10 with height 12 puts the
        // bottom edge at -2, two pixels below the baseline.
        out.bottom = -float(bmp.y0 + bmp.height);
        out.width = float(bmp.width);
        out.height = float(bmp.height);
    }
    // Glyphs without pixels, or too large for a page, are stored too, with a null page, so they
    // are not rasterised again on each request.
    return _glyphs[key] = out;
}

} // namespace eng
