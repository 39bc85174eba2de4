/*
 * Walks UTF-8 one code point at a time through Utf16Text::DecodeUtf8 and asks UnicodeChars about
 * each. A malformed byte decodes to Invalid with length 1, so the loops still advance; it counts
 * as text, never as white space.
 */
#include "game/consent/text/InvariantText.h"

#include "game/consent/text/UnicodeChars.h"
#include "game/consent/text/Utf16Text.h"

namespace game {

std::string InvariantText::Trim(std::string_view text) {
    size_t begin = 0, end = 0, pos = 0;
    bool seenText = false;
    while (pos < text.size()) {
        size_t len;
        char32_t cp = Utf16Text::DecodeUtf8(text, pos, len);
        bool space = cp != Utf16Text::Invalid && UnicodeChars::IsWhiteSpace(cp);
        if (!space) {
            if (!seenText) begin = pos;
            seenText = true;
            // Moves on with each non-space character, so inner spaces survive: " a b " ends with
            // begin 1 and end 4, giving "a b".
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
        char32_t cp = Utf16Text::DecodeUtf8(text, pos, len);
        // Copies the raw byte, since Invalid has no lower case or encoding.
        if (cp == Utf16Text::Invalid)
            out += text[pos];
        else
            Utf16Text::AppendUtf8(UnicodeChars::ToLower(cp), out);
        pos += len;
    }
    return out;
}

bool InvariantText::IsBlank(std::string_view text) {
    for (size_t pos = 0, len = 0; pos < text.size(); pos += len) {
        char32_t cp = Utf16Text::DecodeUtf8(text, pos, len);
        if (cp == Utf16Text::Invalid || !UnicodeChars::IsWhiteSpace(cp)) return false;
    }
    return true;
}

} // namespace game
