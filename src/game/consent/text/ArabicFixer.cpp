/*
 * Sets the shaping options and passes text to ArabicFixerTool, either whole or in pieces between
 * Latin words. The options are static and keep their values after a call, so the overloads without
 * combineTashkeel use whatever was set last.
 */
#include "game/consent/text/ArabicFixer.h"

#include <vector>

#include "game/consent/text/ArabicFixerTool.h"
#include "game/consent/text/UnicodeChars.h"

namespace game {

std::u16string ArabicFixer::Fix(std::u16string_view text) { return Fix(text, false, true); }

std::u16string ArabicFixer::Fix(std::u16string_view text, bool showTashkeel, bool useHinduNumbers) {
    ArabicFixerTool::showTashkeel = showTashkeel;
    ArabicFixerTool::useHinduNumbers = useHinduNumbers;
    return ArabicFixerTool::FixText(text);
}

std::u16string ArabicFixer::Fix(std::u16string_view text, bool showTashkeel, bool combineTashkeel,
                                bool useHinduNumbers) {
    ArabicFixerTool::combineTashkeel = combineTashkeel;
    return Fix(text, showTashkeel, useHinduNumbers);
}

std::u16string ArabicFixer::Fix(std::u16string_view text, bool rtl) {
    if (rtl) return Fix(text, false, true);

    std::vector<std::u16string> words;
    std::u16string run;
    bool inRun = false;
    auto flushRun = [&] {
        // inRun tells an empty run from no run: "ab  cd" yields ab, an empty word and cd, and
        // joining them restores both spaces.
        if (inRun) words.push_back(Fix(run, false, true));
        run.clear();
        inRun = false;
    };
    size_t start = 0;
    while (true) {
        size_t end = text.find(u' ', start);
        std::u16string_view word = text.substr(start, end == std::u16string_view::npos ? end : end - start);
        if (IsLatinWord(word)) {
            flushRun();
            words.emplace_back(word);
        } else {
            // Words of a run are shaped together, so their order is reversed as a group: with X
            // and Y as Arabic words, "ab X Y cd" becomes "ab Y X cd".
            if (inRun) run += u' ';
            run += word;
            inRun = true;
        }
        if (end == std::u16string_view::npos) break;
        start = end + 1;
    }
    flushRun();

    std::u16string out;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i) out += u' ';
        out += words[i];
    }
    return out;
}

bool ArabicFixer::IsLatinWord(std::u16string_view word) {
    if (word.empty()) return false; // an empty word (two spaces in a row) belongs to the run around it
    // The middle character is tested so that surrounding marks do not matter: "(abc)" has size 5,
    // and index 2 gives b.
    char16_t middle = word[word.size() / 2];
    return UnicodeChars::IsLower(UnicodeChars::ToLower(middle));
}

} // namespace game
