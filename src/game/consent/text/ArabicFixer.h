#pragma once
// Prepares Arabic texts for a left-to-right renderer with ordinary fonts:
// presentation forms, lam-alef ligatures, Arabic-Indic digits and visual order.

#include <string>
#include <string_view>

namespace game {

class ArabicFixer {
public:
    // The shaping every caller uses: no diacritics, Arabic-Indic digits.
    static std::u16string Fix(std::u16string_view text);
    // Shapes with the given options (and the current combineTashkeel).
    static std::u16string Fix(std::u16string_view text, bool showTashkeel, bool useHinduNumbers);
    // Shapes with the given options, combineTashkeel included.
    static std::u16string Fix(std::u16string_view text, bool showTashkeel, bool combineTashkeel,
                              bool useHinduNumbers);
    // rtl: the whole text in visual order. Otherwise the word order stays and only the
    // runs of non-Latin words between Latin words are shaped, each on its own; words
    // are then joined with single spaces.
    static std::u16string Fix(std::u16string_view text, bool rtl);

    // A word is Latin when the middle character of its lower-cased form is a lower-case letter.
    static bool IsLatinWord(std::u16string_view word);
};

} // namespace game
