#pragma once
// UTF-8 texts of the assets and labels to and from the UTF-16 the text
// converters work on. Malformed UTF-8 becomes U+FFFD, an unpaired surrogate
// U+FFFD too.

#include <string>
#include <string_view>

namespace game {

class Utf16Text {
public:
    static std::u16string FromUtf8(std::string_view text);
    static std::string ToUtf8(std::u16string_view text);
};

} // namespace game
