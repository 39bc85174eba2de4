/*
 * Converts between UTF-8 and UTF-16 by way of single code points. FromUtf8 decodes one at a time
 * and splits large ones into surrogate pairs; ToUtf8 joins the pairs and hands each code point to
 * AppendUtf8, which does no range check of its own.
 */
#include "game/consent/text/Utf16Text.h"

namespace game {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
} // namespace

char32_t Utf16Text::DecodeUtf8(std::string_view s, size_t pos, size_t& length) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c0 = b(pos);
    // Stays 1 until the whole sequence has passed, so after a failure the caller resumes at the
    // very next byte.
    length = 1;
    if (c0 < 0x80) return c0;
    size_t n = c0 >= 0xF0 ? 4 : c0 >= 0xE0 ? 3 : c0 >= 0xC0 ? 2 : 0;
    if (n == 0 || c0 > 0xF4 || pos + n > s.size()) return Invalid;
    // Strips the length bits from the lead byte: E2 82 AC starts with 2, grows to 0x82 and ends as
    // 0x20AC.
    char32_t cp = c0 & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((b(pos + i) & 0xC0) != 0x80) return Invalid;
        cp = (cp << 6) | (b(pos + i) & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum per length rejects overlong forms: C0 80 would give 0, below 0x80.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Invalid;
    length = n;
    return cp;
}

void Utf16Text::AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::u16string Utf16Text::FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t pos = 0, length = 0; pos < text.size(); pos += length) {
        char32_t cp = DecodeUtf8(text, pos, length);
        if (cp == Invalid) cp = kReplacement;
        if (cp < 0x10000) {
            out += char16_t(cp);
        } else {
            cp -= 0x10000;
            // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        }
    }
    return out;
}

std::string Utf16Text::ToUtf8(std::u16string_view text) {
    std::string out;
    // Three bytes per unit is the upper bound, as a surrogate pair needs four for two units.
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (high || low) {
            c = kReplacement;
        }
        AppendUtf8(c, out);
    }
    return out;
}

} // namespace game
