#pragma once
// Font: a TrueType face read with stb_truetype (an asset), with fallback
// faces for the characters it lacks: DejaVu Sans by default, Noto Sans
// Devanagari and Noto Sans Thai behind every font. Sizes are em sizes in
// canvas units. Fonts live for the whole run; texts hold Ref<Font>.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace eng {

class Font : public Object {
    ENG_TYPE(Font)
public:
    // A character's glyph: which face of the font and which glyph in it (face -1: none).
    struct GlyphRef {
        int face = -1;
        int index = 0;
        friend bool operator==(const GlyphRef&, const GlyphRef&) = default;
    };

    // Loading
    // DejaVu Sans with the Noto fallbacks; loaded once.
    static Font* Default();
    // A font by name ("DejaVuSans-Bold", "NotoSansThai-Regular": fonts/<name>.ttf of the assets
    // folder, else the system font folders) or by a .ttf/.otf path under the assets folder.
    // Files of the assets folder belong to the current world's asset database.
    // nullptr with an error logged when there is no such font.
    static Font* Load(const std::string& name);
    // A font of the system font folders by name (kept for the whole run), or nullptr.
    static Font* SystemFont(const std::string& name);

    // Metrics (em size `size` in canvas units)
    float LineHeight(float size) const;
    float Ascent(float size) const;
    // The glyph for a code point: this font's, else a fallback's, else the replacement character.
    GlyphRef FindGlyph(uint32_t codePoint) const;
    float Advance(GlyphRef g, float size) const;
    float Kerning(GlyphRef a, GlyphRef b, float size) const;

    // Rasterising (the glyph atlas uses this)
    struct Bitmap {
        int width = 0, height = 0;
        int x0 = 0, y0 = 0; // top-left of the bitmap from the pen on the baseline, pixels, y down
        std::vector<uint8_t> coverage;
    };
    Bitmap Rasterize(GlyphRef g, int pixelSize) const;
    struct Face;
    // A face for caches to key by and hold: an address stays unique while they hold it,
    // even after the font (an asset of a world) is gone. nullptr for no face.
    const std::shared_ptr<const Face>& FaceKey(int face) const;

    Font(std::string name, std::vector<std::shared_ptr<const Face>> faces);
    ~Font() override;

private:
    struct CachedGlyph {
        GlyphRef ref;
    };
    const CachedGlyph& Lookup(uint32_t codePoint) const;

    std::vector<std::shared_ptr<const Face>> _faces; // [0] is the font itself
    mutable std::unordered_map<uint32_t, CachedGlyph> _glyphs;
};

} // namespace eng
