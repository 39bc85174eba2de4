#pragma once
// Text: a label drawn with a Font (the default font when none is set): size,
// colour, alignment, line spacing, wrapping and overflow, best fit between a
// minimum and a maximum size, and the <size=N> rich-text tag.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextGenerator.h"

namespace eng {

class Text : public Graphic, public ILayoutElement {
    ENG_TYPE(Text)
public:
    Text();

    std::string text;
    Ref<Font> font; // none: the default font
    int fontSize = 14;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // Content
    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }
    void SetFont(Font* f) { font = f; }
    const Font& GetFont() const;

    // Measuring
    // Width of the text on one line at fontSize (no wrapping, no best fit).
    float GetPreferredWidth() const;
    // Height of the text wrapped to the rectangle's width at fontSize.
    float GetPreferredHeight() const;
    // The size drawn: the best-fit size, or fontSize.
    int GetFontSizeUsed() const;
    // The lines shown in the rectangle, after wrapping and truncation.
    std::vector<std::string> GetLines() const;
    // The whole layout in the rectangle (cached until something changes).
    const TextGeneration& GetGeneration() const;

    // Graphic
    void PopulateMesh(UiMesh& mesh, const Rect& rect, const UiMeshContext& ctx) const override;

    // ILayoutElement
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override { return GetPreferredWidth(); }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override { return GetPreferredHeight(); }

private:
    TextGenerationSettings Settings(Vector2 extents) const;

    mutable std::string _cachedText;
    mutable TextGenerationSettings _cachedSettings;
    mutable TextGeneration _cached;
    mutable bool _hasCache = false;
};

} // namespace eng
