#pragma once
// TextGenerator: lays out a text in a rectangle: rich-text size tags
// (<size=N>...</size>, a tag without its end runs to the end), line feeds,
// word wrapping (a word longer than a line breaks between characters),
// alignment, vertical truncation and best fit (the largest size in
// [min, max] at which the text fits without breaking a word).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"

namespace eng {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
    const Font* font = nullptr;
    float fontSize = 14;
    float lineSpacing = 1.0f;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vector2 extents{0, 0}; // the rectangle's size
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;
    friend bool operator==(const TextGenerationSettings&, const TextGenerationSettings&) = default;
};

struct LaidGlyph {
    Font::GlyphRef glyph;
    float size = 0;    // em size of this character
    Vector2 pen{0, 0}; // pen on the baseline, from the rectangle's bottom-left corner
};

struct TextGeneration {
    std::vector<LaidGlyph> glyphs;
    std::vector<std::string> lines; // the shown lines, trailing spaces dropped
    float fontSizeUsed = 0;
    float width = 0;  // widest shown line
    float height = 0; // all lines, before truncation
    bool brokeWord = false;
};

class TextGenerator {
public:
    static TextGeneration Generate(std::string_view text, const TextGenerationSettings& settings);
    // Width of the longest line at the settings' font size, unwrapped.
    static float PreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    // Height of all lines at the settings' font size, wrapped to the extents' width.
    static float PreferredHeight(std::string_view text, const TextGenerationSettings& settings);
};

} // namespace eng
