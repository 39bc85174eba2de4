/*
 * Lays out a string with TextGenerator and turns the resulting glyphs into textured quads.
 * Settings gathers the public fields into one value, which serves both as the generator's input
 * and as the cache key. Drawing, line listing and the used font size share the cached layout,
 * while the preferred sizes are measured anew at each call.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_REFLECT(Text, eng::Graphic) {
    ENG_FIELD(text);
    ENG_FIELD(font);
    ENG_FIELD(fontSize);
    ENG_FIELD(lineSpacing);
    ENG_FIELD(supportRichText);
    ENG_FIELD(alignment);
    ENG_FIELD(horizontalOverflow);
    ENG_FIELD(verticalOverflow);
    ENG_FIELD(resizeTextForBestFit);
    ENG_FIELD(resizeTextMinSize);
    ENG_FIELD(resizeTextMaxSize);
    ENG_METHOD(SetText);
    ENG_METHOD(SetFont);
}

Text::Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }

const Font& Text::GetFont() const {
    if (const Font* f = font.Get()) return *f;
    // Without the default font files texts still measure and draw nothing, rather than crash.
    static const Font none("none", {});
    const Font* d = Font::Default();
    return d ? *d : none;
}

TextGenerationSettings Text::Settings(Vector2 extents) const {
    TextGenerationSettings s;
    s.font = &GetFont();
    s.fontSize = float(std::max(1, fontSize));
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.extents = extents;
    s.bestFit = resizeTextForBestFit;
    s.bestFitMinSize = resizeTextMinSize;
    s.bestFitMaxSize = resizeTextMaxSize;
    return s;
}

const TextGeneration& Text::GetGeneration() const {
    RectTransform* rt = GetRectTransform();
    TextGenerationSettings s = Settings(rt ? rt->GetSize() : Vector2(0, 0));
    // The fields can be written without a setter, so changes are found by comparison instead of a
    // dirty flag. The returned reference shows the new layout after the next rebuild.
    if (!_hasCache || s != _cachedSettings || text != _cachedText) {
        _cached = TextGenerator::Generate(text, s);
        _cachedSettings = s;
        _cachedText = text;
        _hasCache = true;
    }
    return _cached;
}

float Text::GetPreferredWidth() const { return TextGenerator::PreferredWidth(text, Settings({0, 0})); }

float Text::GetPreferredHeight() const {
    RectTransform* rt = GetRectTransform();
    return TextGenerator::PreferredHeight(text, Settings(rt ? rt->GetSize() : Vector2(0, 0)));
}

int Text::GetFontSizeUsed() const { return int(std::lround(GetGeneration().fontSizeUsed)); }

std::vector<std::string> Text::GetLines() const { return GetGeneration().lines; }

void Text::PopulateMesh(UiMesh& mesh, const Rect& rect, const UiMeshContext& ctx) const {
    if (!ctx.glyphs) return;
    const TextGeneration& gen = GetGeneration();
    const Font& f = GetFont();
    Color c = GetDrawColor();
    float scale = ctx.pixelScale > 0 ? ctx.pixelScale : 1.0f;
    for (const LaidGlyph& g : gen.glyphs) {
        // Rasterised at the pixels it covers on screen (capped), then scaled to the em size.
        int px = std::clamp(int(std::lround(g.size * scale)), 1, 256);
        const GlyphAtlas::Glyph& img = ctx.glyphs->Get(f, g.glyph, px);
        // A glyph without a page has no image to draw. Its place is already part of the other
        // glyphs' pen positions.
        if (!img.page) continue;
        float k = g.size / float(px);
        Rect r{rect.x + g.pen.x + img.left * k, rect.y + g.pen.y + img.bottom * k, img.width * k,
               img.height * k};
        mesh.push_back(MakeQuad(r, img.uvMin, img.uvMax, c, img.page));
    }
}

} // namespace eng
