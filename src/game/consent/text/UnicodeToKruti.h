#pragma once
// Converts Devanagari (Hindi) text into the character codes of the legacy
// Hindi font the consent windows use: glyphs at Latin-1 and other codes, the
// vowel sign I written before its consonant and the reph after its syllable.

#include <array>
#include <string>
#include <string_view>

namespace game {

class UnicodeToKruti {
public:
    static constexpr size_t RowCount = 170;
    // Unicode sequences and their legacy codes, applied in this order.
    static const std::array<std::u16string_view, RowCount> array_one;
    static const std::array<std::u16string_view, RowCount> array_two;

    static std::u16string Convert(std::u16string_view text);

private:
    static void PairQuotes(std::u16string& text, char16_t quote, char16_t opening, char16_t closing);
    static void ComposeNukta(std::u16string& text);
    static void DecomposeNukta(std::u16string& text);
    static void MoveVowelSignI(std::u16string& text);
    static void MoveReph(std::u16string& text);
    static void ApplyTable(std::u16string& text);
};

} // namespace game
