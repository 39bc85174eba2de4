/*
 * Turns Arabic in logical order into joined presentation forms laid out for a left-to-right
 * renderer. FixText works line by line, so lines keep their order and letters never join across a
 * break. For each line FixLine takes out the diacritics, converts the letters, picks joining
 * forms, puts the diacritics back if asked, and reverses the result. The diacritics go back in
 * before the reversal because their saved positions refer to logical order. The static options
 * must be set before the call.
 */
#include "game/consent/text/ArabicFixerTool.h"

#include <algorithm>

#include "game/consent/text/ArabicLetters.h"
#include "game/consent/text/ArabicTable.h"
#include "game/consent/text/UnicodeChars.h"

namespace game {

namespace {

using Iso = IsolatedArabicLetters;

// Marks the slot of an alef merged into a ligature; keeping the slot leaves the saved diacritic
// positions correct, and VisualOrder drops it.
constexpr char16_t kRemoved = 0xFFFF;
constexpr char16_t kShadda = 0x0651;

constexpr char16_t Code(Iso letter) { return static_cast<char16_t>(letter); }

bool IsPunct(char16_t c) { return UnicodeChars::IsPunctuation(c); }
bool IsSymbol(char16_t c) { return UnicodeChars::IsSymbol(c); }
bool IsDigit(char16_t c) { return UnicodeChars::IsDigit(c); }
bool IsCased(char16_t c) { return UnicodeChars::IsCasedLetter(c); }

bool IsTashkeel(char16_t c) { return c >= 0x064B && c <= 0x0653; }

// The shadda ligature with fatha, damma or kasra; 0 for any other vowel.
char16_t ShaddaLigature(char16_t vowel) {
    switch (vowel) {
    case 0x064E:
        return 0xFC60;
    case 0x064F:
        return 0xFC61;
    case 0x0650:
        return 0xFC62;
    default:
        return 0;
    }
}

// Lam followed by this letter starts a ligature (0: no ligature).
char16_t LamAlefBase(char16_t next) {
    // Each base is set so that the usual offsets land on the ligature: 0xFEF3 + 2 = 0xFEF5 when
    // nothing joins before it, and 0xFEF3 + 3 = 0xFEF6 after a joining letter.
    switch (next) {
    case Code(Iso::AlefMad):
        return 0xFEF3;
    case Code(Iso::AlefHamza):
        return 0xFEF5;
    case Code(Iso::AlefMaksoor):
        return 0xFEF7;
    case Code(Iso::Alef):
        return 0xFEF9;
    default:
        return 0;
    }
}

// Reversed text needs the opposite brackets to keep enclosing the same words.
char16_t MirrorBracket(char16_t c) {
    switch (c) {
    case u'(':
        return u')';
    case u')':
        return u'(';
    case u'<':
        return u'>';
    case u'>':
        return u'<';
    case u'[':
        return u']';
    case u']':
        return u'[';
    default:
        return c;
    }
}

} // namespace

std::u16string ArabicFixerTool::FixText(std::u16string_view text) {
    // The line separator of every supported platform is the line feed itself.
    std::u16string out;
    size_t start = 0;
    while (true) {
        size_t end = text.find(u'\n', start);
        out += FixLine(text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos) break;
        out += u'\n';
        start = end + 1;
    }
    return out;
}

std::u16string ArabicFixerTool::FixLine(std::u16string_view line) {
    std::vector<TashkeelLocation> removed;
    std::u16string shaped = RemoveTashkeel(line, removed);
    // Two copies are needed: origin holds the converted codes that the neighbour tests compare,
    // while shaped receives the chosen forms and otherwise keeps the input letters.
    std::u16string origin = shaped;
    const ArabicTable& table = ArabicTable::ArabicMapper();
    for (char16_t& c : origin)
        c = table.Convert(c);

    ShapeLetters(origin, shaped);
    if (showTashkeel) RestoreTashkeel(shaped, removed);
    return VisualOrder(shaped);
}

std::u16string ArabicFixerTool::RemoveTashkeel(std::u16string_view line,
                                               std::vector<TashkeelLocation>& removed) {
    std::u16string letters;
    letters.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        char16_t c = line[i];
        if (!IsTashkeel(c)) {
            letters += c;
            continue;
        }
        // Counts the marks already removed, so it is the index once the earlier ones are back.
        // Letter, mark, letter, mark gives 1 + 0 = 1 and 2 + 1 = 3; RestoreTashkeel must therefore
        // insert in the same order.
        int position = int(letters.size() + removed.size());
        if (combineTashkeel && i + 1 < line.size()) {
            char16_t next = line[i + 1];
            // The shadda may stand before or after its vowel; a pair becomes one entry, and the
            // extra step below consumes the second mark.
            char16_t ligature = c == kShadda ? ShaddaLigature(next) : next == kShadda ? ShaddaLigature(c) : 0;
            if (ligature) {
                removed.push_back({ligature, position});
                ++i;
                continue;
            }
        }
        removed.push_back({c, position});
    }
    return letters;
}

void ArabicFixerTool::RestoreTashkeel(std::u16string& line, const std::vector<TashkeelLocation>& removed) {
    for (const TashkeelLocation& t : removed)
        line.insert(std::min(size_t(std::max(t.position, 0)), line.size()), 1, t.tashkeel);
}

void ArabicFixerTool::ShapeLetters(std::u16string& origin, std::u16string& shaped) {
    const size_t n = origin.size();
    for (size_t i = 0; i < n; ++i) {
        bool ligature = false;
        if (origin[i] == Code(Iso::Lam) && i + 1 < n) {
            if (char16_t base = LamAlefBase(origin[i + 1])) {
                origin[i] = base;
                // origin keeps the alef, so the next letter still sees a right-joining neighbour
                // and starts afresh.
                shaped[i + 1] = kRemoved;
                ligature = true;
            }
        }
        if (!IsIgnoredCharacter(origin[i])) {
            // Offsets 1, 2 and 3 from the isolated code are the final, initial and middle forms.
            // The middle test must come first, since a letter joined on both sides also passes the
            // finishing test, which never looks at the letter after it.
            if (IsMiddleLetter(origin, i))
                shaped[i] = char16_t(origin[i] + 3);
            else if (IsFinishingLetter(origin, i))
                shaped[i] = char16_t(origin[i] + 1);
            else if (IsLeadingLetter(origin, i))
                shaped[i] = char16_t(origin[i] + 2);
        }
        if (ligature) ++i; // the alef is part of the ligature now
        if (useHinduNumbers && shaped[i] >= u'0' && shaped[i] <= u'9')
            shaped[i] = char16_t(0x0660 + (shaped[i] - u'0'));
    }
}

// Walks backwards, so right-to-left text comes out reversed, while a left-to-right run is
// collected and reversed a second time to read normally. With X as an Arabic letter, "X ab"
// collects b, then a, flushes them as ab at the space, and ends as "ab X".
std::u16string ArabicFixerTool::VisualOrder(const std::u16string& shaped) {
    std::u16string out;
    std::u16string run; // a left-to-right run, collected backwards
    out.reserve(shaped.size());
    auto flushRun = [&] {
        out.append(run.rbegin(), run.rend());
        run.clear();
    };
    const size_t n = shaped.size();
    for (size_t j = n; j-- > 0;) {
        char16_t c = shaped[j];
        bool inner = j > 0 && j + 1 < n;
        if (IsPunct(c) && inner && (IsPunct(shaped[j - 1]) || IsPunct(shaped[j + 1]))) {
            out += MirrorBracket(c);
        } else if (c == u' ' && inner && (IsCased(shaped[j - 1]) || IsDigit(shaped[j - 1])) &&
                   (IsCased(shaped[j + 1]) || IsDigit(shaped[j + 1]))) {
            // A space between Latin words or digits joins the run, so "ab cd" stays in that order
            // instead of becoming "cd ab".
            run += c;
        } else if (IsDigit(c) || IsCased(c) || IsSymbol(c) || IsPunct(c)) {
            if (c == u'[' || c == u']')
                out += MirrorBracket(c);
            else
                run += MirrorBracket(c);
        } else if (UnicodeChars::IsSurrogate(c)) {
            // The second reversal also keeps the two halves of a surrogate pair in order.
            run += c;
        } else {
            flushRun();
            if (c != kRemoved && c != 0) out += c;
        }
    }
    flushRun();
    return out;
}

bool ArabicFixerTool::IsIgnoredCharacter(char16_t c) {
    if (IsPunct(c) || IsDigit(c) || IsCased(c) || IsSymbol(c)) return true;
    if (c == u'<' || c == u'>' || c == u'a' || c == 0x061B) return true;
    bool presentationForm = (c >= 0xFE70 && c <= 0xFEFF) || c == 0xFB56 || c == 0xFB7A || c == 0xFB8A ||
                            c == 0xFB8E || c == 0xFB92 || c == 0xFBFC;
    // Only codes with forms at fixed offsets may be shaped; adding an offset to anything else
    // would give an unrelated character.
    return !presentationForm;
}

// These letters do not join to the one after them, so they take no leading or middle form and the
// next letter starts a new group.
bool ArabicFixerTool::IsRightJoining(char16_t c) {
    switch (c) {
    case Code(Iso::Hamza):
    case Code(Iso::AlefMad):
    case Code(Iso::AlefHamza):
    case Code(Iso::WawHamza):
    case Code(Iso::AlefMaksoor):
    case Code(Iso::Alef):
    case Code(Iso::Dal):
    case Code(Iso::Thal):
    case Code(Iso::Ra2):
    case Code(Iso::Zeen):
    case Code(Iso::Waw):
    case Code(Iso::PersianZe):
        return true;
    default:
        return false;
    }
}

bool ArabicFixerTool::IsLeadingLetter(const std::u16string& letters, size_t i) {
    char16_t c = letters[i];
    if (c == u' ' || IsRightJoining(c)) return false;
    if (i > 0) {
        char16_t prev = letters[i - 1];
        bool opensWord = prev == u' ' || prev == u'*' || prev == u'A' || IsPunct(prev) || prev == u'<' ||
                         prev == u'>' || IsRightJoining(prev);
        if (!opensWord) return false;
    }
    if (i + 1 >= letters.size()) return false;
    char16_t next = letters[i + 1];
    return next != u' ' && next != u'\n' && next != u'\r' && !IsPunct(next) && !IsDigit(next) &&
           !IsSymbol(next) && !IsCased(next) && next != Code(Iso::Hamza);
}

bool ArabicFixerTool::IsFinishingLetter(const std::u16string& letters, size_t i) {
    char16_t c = letters[i];
    // Hamza takes no joined form; the leading and middle tests also refuse it as the next letter.
    if (i == 0 || c == u' ' || c == Code(Iso::Hamza)) return false;
    char16_t prev = letters[i - 1];
    return !IsRightJoining(prev) && prev != u' ' && !IsPunct(prev) && !IsSymbol(prev) && prev != u'<' &&
           prev != u'>';
}

bool ArabicFixerTool::IsMiddleLetter(const std::u16string& letters, size_t i) {
    if (i == 0 || i + 1 >= letters.size()) return false;
    char16_t c = letters[i], prev = letters[i - 1], next = letters[i + 1];
    if (IsRightJoining(c)) return false;
    if (IsRightJoining(prev) || IsPunct(prev) || prev == u' ' || prev == u'<' || prev == u'>' || prev == u'*')
        return false;
    return next != u'\r' && next != u' ' && next != Code(Iso::Hamza) && !IsDigit(next) && !IsSymbol(next) &&
           !IsPunct(next);
}

} // namespace game
