/*
 * Answers questions about single code points by binary search in sorted tables, with short range
 * checks for white space and ASCII. Both searches find the first entry starting beyond the
 * character and step back one.
 */
#include "game/consent/text/UnicodeChars.h"

#include <algorithm>
#include <iterator>

namespace game {

namespace {

using C = UnicodeChars::Class;

// A run has no end of its own: it lasts until the next run's first.
struct ClassRun {
    char16_t first;
    C cls;
};

struct LowerRange {
    char32_t first;
    char32_t last;
    int delta;
    int stride;
};

#include "game/consent/text/UnicodeCharsData.inc"

} // namespace

UnicodeChars::Class UnicodeChars::ClassOf(char32_t c) {
    if (c > 0xFFFF) return Class::Other;
    auto it = std::upper_bound(std::begin(kClassRuns), std::end(kClassRuns), c,
                               [](char32_t v, const ClassRun& r) { return v < r.first; });
    // Stepping back needs a run at or below c, so the table has to start at 0.
    return std::prev(it)->cls;
}

bool UnicodeChars::IsCasedLetter(char32_t c) {
    Class k = ClassOf(c);
    return k == Class::Upper || k == Class::Lower || k == Class::Title;
}

bool UnicodeChars::IsWhiteSpace(char32_t c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0) return true;
    if (c < 0x1680) return false;
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

char32_t UnicodeChars::ToLower(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    auto it = std::upper_bound(std::begin(kLowerRanges), std::end(kLowerRanges), c,
                               [](char32_t v, const LowerRange& r) { return v < r.first; });
    if (it == std::begin(kLowerRanges)) return c;
    const LowerRange& r = *std::prev(it);
    // With stride 2, only first, first + 2 and so on are mapped; the characters between come back
    // unchanged.
    if (c > r.last || (c - r.first) % r.stride != 0) return c;
    return char32_t(int(c) + r.delta);
}

} // namespace game
