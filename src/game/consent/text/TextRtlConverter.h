#pragma once
// Puts a Hebrew text into visual order for a left-to-right renderer.

#include <string>
#include <string_view>

namespace game {

class TextRtlConverter {
public:
    // The text reversed character by character (words and lines included).
    static std::u16string SwitchRTL(std::u16string_view text);
};

} // namespace game
