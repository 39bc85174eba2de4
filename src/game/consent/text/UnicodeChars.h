#pragma once
// Character classes and case mapping of single code units / code points, the
// way the consent texts are classified: punctuation and symbols by their
// Unicode category, digits as decimal digits, letters with case as upper,
// lower or title case. Culture-invariant; no locale is consulted.

namespace game {

class UnicodeChars {
public:
    enum class Class : unsigned char { Other, Punctuation, Symbol, DecimalDigit, Upper, Lower, Title };

    // Class of a code point (code points outside the basic plane are Other).
    static Class ClassOf(char32_t c);
    static bool IsPunctuation(char32_t c) { return ClassOf(c) == Class::Punctuation; }
    static bool IsSymbol(char32_t c) { return ClassOf(c) == Class::Symbol; }
    static bool IsDigit(char32_t c) { return ClassOf(c) == Class::DecimalDigit; }
    static bool IsLower(char32_t c) { return ClassOf(c) == Class::Lower; }
    // Upper, lower or title case letter.
    static bool IsCasedLetter(char32_t c);
    static bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
    // White space as text trimming treats it (Unicode space separators and the controls 9-13, 0x85).
    static bool IsWhiteSpace(char32_t c);
    // Simple (one to one) invariant lower-case mapping.
    static char32_t ToLower(char32_t c);
};

} // namespace game
