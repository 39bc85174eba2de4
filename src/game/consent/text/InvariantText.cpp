#include "game/consent/text/InvariantText.h"

#include "game/consent/text/UnicodeChars.h"

namespace game {

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one character at `pos`; `len` is its byte count. Malformed bytes
// decode one at a time as kInvalid.
char32_t Decode(std::string_view s, size_t pos, size_t& len) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c0 = b(pos);
    len = 1;
    if (c0 < 0x80) return c0;
    size_t n = c0 >= 0xF0 ? 4 : c0 >= 0xE0 ? 3 : c0 >= 0xC0 ? 2 : 0;
    if (n == 0 || c0 > 0xF4 || pos + n > s.size()) return kInvalid;
    char32_t cp = c0 & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((b(pos + i) & 0xC0) != 0x80) return kInvalid;
        cp = (cp << 6) | (b(pos + i) & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
    len = n;
    return cp;
}

void Encode(char32_t cp, std::string& out) {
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

} // namespace

std::string InvariantText::Trim(std::string_view text) {
    size_t begin = 0, end = 0, pos = 0;
    bool seenText = false;
    while (pos < text.size()) {
        size_t len;
        char32_t cp = Decode(text, pos, len);
        bool space = cp != kInvalid && UnicodeChars::IsWhiteSpace(cp);
        if (!space) {
            if (!seenText) begin = pos;
            seenText = true;
            end = pos + len;
        }
        pos += len;
    }
    return seenText ? std::string(text.substr(begin, end - begin)) : std::string();
}

std::string InvariantText::ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t len;
        char32_t cp = Decode(text, pos, len);
        if (cp == kInvalid)
            out += text[pos];
        else
            Encode(UnicodeChars::ToLower(cp), out);
        pos += len;
    }
    return out;
}

bool InvariantText::IsBlank(std::string_view text) {
    for (size_t pos = 0, len = 0; pos < text.size(); pos += len) {
        char32_t cp = Decode(text, pos, len);
        if (cp == kInvalid || !UnicodeChars::IsWhiteSpace(cp)) return false;
    }
    return true;
}

} // namespace game
