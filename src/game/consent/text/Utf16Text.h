#pragma once
// UTF-8 texts of the assets and labels to and from the UTF-16 the text
// converters work on, and the single code points of UTF-8 both directions
// are made of. Malformed UTF-8 becomes U+FFFD, an unpaired surrogate U+FFFD
// too.

#include <string>
#include <string_view>

namespace game {

class Utf16Text {
public:
    static std::u16string FromUtf8(std::string_view text);
    static std::string ToUtf8(std::u16string_view text);

    // One code point of UTF-8
    // What DecodeUtf8 gives for a malformed byte.
    static constexpr char32_t Invalid = 0xFFFFFFFF;
    // The code point at `pos` of `text` (pos < size), with its byte count in `length`; Invalid with
    // length 1 for a byte that does not start a well-formed sequence.
    static char32_t DecodeUtf8(std::string_view text, size_t pos, size_t& length);
    static void AppendUtf8(char32_t codePoint, std::string& out);
};

} // namespace game
