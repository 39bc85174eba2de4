#pragma once
// GlyphAtlas: glyph images of every font at the pixel sizes drawn, packed on
// 512x512 pages (white, alpha = coverage, one byte a pixel). Pages are added as needed; after
// too many, everything is dropped at the start of the next frame's drawing.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Font.h"

namespace eng {

class GlyphAtlas {
public:
    // Small pages: an interface draws few glyph sizes, and each page is held twice (here and in the
    // driver, which under a software renderer is this process's memory too).
    static constexpr int PageSize = 512;
    static constexpr int MaxPages = 32; // as much glyph room as eight pages of 1024

    struct Glyph {
        std::shared_ptr<const CpuImage> page; // nullptr: nothing to draw (a space)
        Vector2 uvMin{0, 0}, uvMax{0, 0};
        // Bitmap box in pixels from the pen on the baseline (y up).
        float left = 0, bottom = 0, width = 0, height = 0;
    };

    // The glyph image of `g` rasterised at `pixelSize` pixels per em.
    const Glyph& Get(const Font& font, Font::GlyphRef g, int pixelSize);
    // Called before each frame's drawing: drops everything once the pages overflowed.
    void BeginFrame();
    int PageCount() const { return int(_pages.size()); }

private:
    struct Key {
        const void* face;
        int index;
        int size;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.face) ^ (size_t(k.index) * 0x9E3779B1u) ^
                   (size_t(k.size) << 20);
        }
    };
    bool Place(int w, int h, int& x, int& y);

    std::vector<std::shared_ptr<CpuImage>> _pages;
    std::unordered_map<Key, Glyph, KeyHash> _glyphs;
    std::set<std::shared_ptr<const Font::Face>> _faces; // kept so no other face reuses a key's address
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
};

} // namespace eng
