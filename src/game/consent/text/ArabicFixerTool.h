#pragma once
// The Arabic shaping worker: gives every letter the presentation form that
// fits its place in the word, joins lam-alef pairs and puts a line into
// visual (right-to-left) order for a left-to-right renderer. Options are
// process-wide and set by ArabicFixer before each conversion (main thread).

#include <string>
#include <string_view>
#include <vector>

#include "game/consent/text/TashkeelLocation.h"

namespace game {

class ArabicFixerTool {
public:
    // Options
    // Put the diacritics back after shaping (they are dropped otherwise).
    static inline bool showTashkeel = true;
    // Keep a shadda with its fatha, damma or kasra as one ligature.
    static inline bool combineTashkeel = true;
    // Write ASCII digits as Arabic-Indic digits.
    static inline bool useHinduNumbers = false;

    // Shapes a text line by line with the current options; the lines keep their order.
    static std::u16string FixText(std::u16string_view text);
    // Shapes one line (no line feeds) with the current options.
    static std::u16string FixLine(std::u16string_view line);

private:
    static std::u16string RemoveTashkeel(std::u16string_view line, std::vector<TashkeelLocation>& removed);
    static void RestoreTashkeel(std::u16string& line, const std::vector<TashkeelLocation>& removed);
    static void ShapeLetters(std::u16string& origin, std::u16string& shaped);
    static std::u16string VisualOrder(const std::u16string& shaped);

    static bool IsIgnoredCharacter(char16_t c);
    static bool IsRightJoining(char16_t c);
    static bool IsLeadingLetter(const std::u16string& letters, size_t i);
    static bool IsFinishingLetter(const std::u16string& letters, size_t i);
    static bool IsMiddleLetter(const std::u16string& letters, size_t i);
};

} // namespace game
