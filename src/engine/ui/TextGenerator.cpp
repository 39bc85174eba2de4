/*
 * Turns a string into positioned glyphs and measures it. Parse strips the size tags and decodes
 * the text into characters that remember their size and byte range; Builder::Run cuts these into
 * lines, Measure sizes each line, and Place sets the pens. Generate parses once but may lay the
 * same characters out several times, since best fit changes just the base size. The two Preferred
 * functions stop after Run, so they share its line breaking without producing glyphs.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

struct Char {
    uint32_t cp;
    float size; // < 0: the base size
    // Range in the source text, from which LineText copies the original bytes instead of encoding
    // cp again.
    size_t byteBegin, byteEnd;
};

// Needs i < s.size() and moves i forward on every path, which is what ends Parse's loop. A
// malformed sequence gives U+FFFD and skips a single byte, so valid text right after it is still
// read. The bytes E2 82 AC build up 2, then 130, then 0x20AC.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    uint8_t b0 = uint8_t(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = uint8_t(s[i + size_t(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

// Reads "<size=N>" or "</size>" at i; false leaves i alone (the text is literal).
bool ReadTag(std::string_view s, size_t& i, std::vector<float>& sizes) {
    if (s.compare(i, 7, "</size>") == 0) {
        // sizes is the stack of open tags; an end tag with none open stays in the text.
        if (sizes.empty()) return false;
        sizes.pop_back();
        i += 7;
        return true;
    }
    if (s.compare(i, 6, "<size=") != 0) return false;
    size_t close = s.find('>', i + 6);
    if (close == std::string_view::npos) return false;
    std::string number(s.substr(i + 6, close - i - 6));
    // A sign, a blank or an exponent makes the whole tag literal text, as does a size of zero
    // below.
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) return false;
    float v = std::strtof(number.c_str(), nullptr);
    if (!(v > 0)) return false;
    sizes.push_back(v);
    i = close + 1;
    return true;
}

std::vector<Char> Parse(std::string_view text, bool richText) {
    std::vector<Char> out;
    // A stack, so an end tag returns to the enclosing size: in "<size=20>a<size=30>b</size>c" the
    // c is 20 again.
    std::vector<float> sizes;
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<' && ReadTag(text, i, sizes)) continue;
        size_t begin = i;
        uint32_t cp = DecodeUtf8(text, i);
        if (cp == '\r') continue;
        out.push_back({cp, sizes.empty() ? -1.0f : sizes.back(), begin, i});
    }
    return out;
}

// A line may break after one of these, and at a line's end they add no width. The line feed is not
// among them because Run handles it separately.
bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

struct Line {
    size_t begin = 0, end = 0; // chars
    float width = 0, height = 0, ascent = 0;
};

struct Layout {
    std::vector<Line> lines;
    float width = 0, height = 0;
    bool brokeWord = false;
};

// Lays out one parsed text at one base size. It keeps references to the characters and the
// settings, so both must outlive it, and s.font must not be null, which the callers check first.
class Builder {
public:
    Builder(std::string_view text, const std::vector<Char>& chars, const TextGenerationSettings& s,
            float base)
        : _text(text)
        , _chars(chars)
        , _s(s)
        , _font(*s.font)
        , _base(base) {}

    float SizeOf(const Char& c) const { return c.size < 0 ? _base : c.size; }

    // Advance of char i after char prev (kerning only between equal sizes).
    float AdvanceOf(size_t i, long prev) const {
        const Char& c = _chars[i];
        Font::GlyphRef g = _font.FindGlyph(c.cp == '\t' ? ' ' : c.cp);
        float adv = _font.Advance(g, SizeOf(c));
        if (c.cp == '\t') adv *= 4;
        if (prev >= 0 && SizeOf(_chars[size_t(prev)]) == SizeOf(c))
            adv += _font.Kerning(_font.FindGlyph(_chars[size_t(prev)].cp), g, SizeOf(c));
        return adv;
    }

    // Each line is a range [begin, end) of characters. With advances of 10 and a wrap width of 35,
    // "aa bb" reaches x = 30 after the space; the next b would reach 40, so the first line becomes
    // [0, 3) and measures 20, its space left out.
    Layout Run(bool wrap, float wrapWidth) const {
        Layout out;
        const size_t n = _chars.size();
        size_t start = 0, i = 0, lastBreak = std::string::npos;
        float x = 0;
        long prev = -1;
        auto finish = [&](size_t end) {
            out.lines.push_back(Measure(start, end));
            start = end;
            x = 0;
            prev = -1;
            lastBreak = std::string::npos;
        };
        while (i < n) {
            const Char& c = _chars[i];
            if (c.cp == '\n') {
                finish(i);
                // The line feed belongs to neither line. One at the end of the text leaves an
                // empty last line, and an empty text still gets one line from the finish after the
                // loop.
                start = ++i;
                continue;
            }
            float adv = AdvanceOf(i, prev);
            // Spaces may hang past the edge; anything else wraps.
            if (wrap && !IsSpace(c.cp) && i > start && x + adv > wrapWidth + 0.001f) {
                if (lastBreak != std::string::npos && lastBreak > start) {
                    // Steps back to the start of the word, so its characters are added up again
                    // from x = 0 on the new line.
                    i = lastBreak;
                    finish(lastBreak);
                } else {
                    out.brokeWord = true;
                    finish(i);
                }
                continue;
            }
            x += adv;
            prev = long(i);
            if (IsSpace(c.cp)) lastBreak = i + 1;
            ++i;
        }
        finish(n);
        for (const Line& l : out.lines) {
            out.width = std::max(out.width, l.width);
            out.height += l.height;
        }
        // A word wider than the whole line breaks even at a single character.
        if (wrap && !out.brokeWord)
            for (const Line& l : out.lines)
                if (l.width > wrapWidth + 0.001f) out.brokeWord = true;
        return out;
    }

    Line Measure(size_t begin, size_t end) const {
        Line l{begin, end, 0, 0, 0};
        // Trailing spaces stay in the line's range but not in its width, so centred and
        // right-aligned lines are placed by their last visible character.
        size_t visibleEnd = end;
        while (visibleEnd > begin && IsSpace(_chars[visibleEnd - 1].cp))
            --visibleEnd;
        long prev = -1;
        for (size_t k = begin; k < visibleEnd; ++k) {
            l.width += AdvanceOf(k, prev);
            prev = long(k);
        }
        float maxSize = 0;
        for (size_t k = begin; k < end; ++k)
            maxSize = std::max(maxSize, SizeOf(_chars[k]));
        // An empty line has no character to take a size from, so it gets the base size.
        if (maxSize <= 0) maxSize = _base;
        l.height = _font.LineHeight(maxSize) * _s.lineSpacing;
        l.ascent = _font.Ascent(maxSize);
        return l;
    }

    std::string LineText(const Line& l) const {
        std::string s;
        size_t visibleEnd = l.end;
        while (visibleEnd > l.begin && IsSpace(_chars[visibleEnd - 1].cp))
            --visibleEnd;
        for (size_t k = l.begin; k < visibleEnd; ++k)
            s.append(_text.substr(_chars[k].byteBegin, _chars[k].byteEnd - _chars[k].byteBegin));
        return s;
    }

    void Place(const Layout& layout, TextGeneration& out) const {
        const Vector2 ext = _s.extents;
        size_t shown = layout.lines.size();
        float shownHeight = layout.height;
        if (_s.verticalOverflow == VerticalWrapMode::Truncate) {
            float h = 0;
            shown = 0;
            for (const Line& l : layout.lines) {
                if (h + l.height > ext.y + 0.001f) break;
                h += l.height;
                ++shown;
            }
            shownHeight = h;
        }
        float hFrac = HorizontalFraction(_s.alignment), vFrac = VerticalFraction(_s.alignment);
        // y grows upwards, and the alignment uses the shown lines alone. For a height of 100, 40
        // of it shown, a fraction of 0 starts at 100, 0.5 at 70 and 1 at 40.
        float top = ext.y - (ext.y - shownHeight) * vFrac;
        for (size_t li = 0; li < shown; ++li) {
            const Line& l = layout.lines[li];
            float baseline = top - l.ascent;
            float x = (ext.x - l.width) * hFrac;
            long prev = -1;
            for (size_t k = l.begin; k < l.end; ++k) {
                const Char& c = _chars[k];
                x += AdvanceOf(k, prev) - AdvanceOf(k, -1); // the kerning with the previous character
                if (!IsSpace(c.cp)) out.glyphs.push_back({_font.FindGlyph(c.cp), SizeOf(c), {x, baseline}});
                x += AdvanceOf(k, -1);
                prev = long(k);
            }
            out.lines.push_back(LineText(l));
            out.width = std::max(out.width, l.width);
            top -= l.height;
        }
        out.height = layout.height;
        out.brokeWord = layout.brokeWord;
    }

private:
    std::string_view _text;
    const std::vector<Char>& _chars;
    const TextGenerationSettings& _s;
    const Font& _font;
    float _base;
};

} // namespace

TextGeneration TextGenerator::Generate(std::string_view text, const TextGenerationSettings& s) {
    TextGeneration out;
    if (!s.font) return out;
    std::vector<Char> chars = Parse(text, s.richText);
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    float size = s.fontSize;
    if (s.bestFit) {
        // Largest size that fits; at the minimum it is shown however it comes out.
        int lo = std::max(1, std::min(s.bestFitMinSize, s.bestFitMaxSize));
        int hi = std::max(lo, s.bestFitMaxSize);
        int best = lo;
        // Without wrapping Run never sets brokeWord, so the width is compared directly.
        auto fits = [&](int candidate) {
            Layout l = Builder(text, chars, s, float(candidate)).Run(wrap, s.extents.x);
            return !l.brokeWord && l.height <= s.extents.y + 0.001f &&
                   (wrap || l.width <= s.extents.x + 0.001f);
        };
        int a = lo, b = hi;
        // A binary search, which relies on smaller sizes fitting whenever a larger one does. If 30
        // is the largest that fits between 10 and 40, it tries 25, 33, 29, 31 and 30.
        while (a <= b) {
            int mid = (a + b) / 2;
            if (fits(mid)) {
                best = mid;
                a = mid + 1;
            } else {
                b = mid - 1;
            }
        }
        size = float(best);
    }
    Builder builder(text, chars, s, size);
    Layout layout = builder.Run(wrap, s.extents.x);
    builder.Place(layout, out);
    out.fontSizeUsed = size;
    return out;
}

float TextGenerator::PreferredWidth(std::string_view text, const TextGenerationSettings& s) {
    if (!s.font) return 0;
    std::vector<Char> chars = Parse(text, s.richText);
    return Builder(text, chars, s, s.fontSize).Run(false, std::numeric_limits<float>::infinity()).width;
}

// Uses fontSize even when bestFit is set, so the result can differ from the height Generate
// reports.
float TextGenerator::PreferredHeight(std::string_view text, const TextGenerationSettings& s) {
    if (!s.font) return 0;
    std::vector<Char> chars = Parse(text, s.richText);
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    return Builder(text, chars, s, s.fontSize).Run(wrap, s.extents.x).height;
}

} // namespace eng
