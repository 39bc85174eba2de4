/*
 * Rewrites Devanagari text as the codes of a legacy font in two stages: characters are first moved
 * into the order the font expects, then a table swaps sequences for codes. Convert runs the steps
 * on one working string, and their order matters. Nukta letters are joined into single units so
 * that the moves can step over them, and are split again because the table spells most of them as
 * pairs. The moves leave a plain "f" and "Z" in the text, which no table row reads, so both reach
 * the result.
 */
#include "game/consent/text/UnicodeToKruti.h"

namespace game {

namespace {

constexpr char16_t kVowelSignI = 0x093F;
// Follows a consonant to make it a half form, so one half consonant takes two code units.
constexpr char16_t kVirama = 0x094D;
constexpr char16_t kNukta = 0x093C;
// Unicode stores RA and virama ahead of the consonant the reph is drawn on, which is why MoveReph
// has to carry it to the right.
constexpr std::u16string_view kReph = u"\u0930\u094D";

// Consonants whose nukta form has a letter of its own.
struct NuktaLetter {
    char16_t consonant;
    char16_t precomposed;
};
// Composing uses every row, decomposing skips 0x0929 and 0x0931. A pair added here needs a table
// row in the spelling that DecomposeNukta leaves, because U+093C has no row of its own and would
// stay in the result.
constexpr NuktaLetter kNuktaLetters[] = {
    {0x0915, 0x0958}, {0x0916, 0x0959}, {0x0917, 0x095A}, {0x091C, 0x095B}, {0x0921, 0x095C},
    {0x0922, 0x095D}, {0x0928, 0x0929}, {0x092B, 0x095E}, {0x092F, 0x095F}, {0x0930, 0x0931},
};

// Vowel signs and marks that belong to the syllable a reph moves behind.
bool IsRephSyllableMark(char16_t c) {
    // MoveReph keeps stepping while this holds, so several marks in a row, such as U+093E followed
    // by U+0902, all end up in front of the "Z".
    switch (c) {
    case 0x093E:
    case 0x093F:
    case 0x0940:
    case 0x0941:
    case 0x0942:
    case 0x0943:
    case 0x0947:
    case 0x0948:
    case 0x094B:
    case 0x094C:
    case 0x0902:
    case u':':
    case 0x0901:
    case 0x0945:
        return true;
    default:
        return false;
    }
}

// Replaces every occurrence, left to right, without overlaps; false when none was found.
bool ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    // An empty search string would match without moving forward and the loop below would not end,
    // so callers must pass at least one code unit.
    size_t pos = text.find(from);
    if (pos == std::u16string::npos) return false;
    std::u16string out;
    out.reserve(text.size());
    size_t last = 0;
    // The search runs on the untouched source and resumes behind the match, so replacement text is
    // not searched again within this call.
    for (; pos != std::u16string::npos; pos = text.find(from, last)) {
        out.append(text, last, pos - last);
        out += to;
        last = pos + from.size();
    }
    out.append(text, last);
    text = std::move(out);
    return true;
}

} // namespace

// clang-format off
const std::array<std::u16string_view, UnicodeToKruti::RowCount> UnicodeToKruti::array_one = {
    u"\u2018", // 0
    u"\u2019", // 1
    u"\u201C", // 2
    u"\u201D", // 3
    u"\u0028", // 4
    u"\u0029", // 5
    u"\u007B", // 6
    u"\u007D", // 7
    u"\u003D", // 8
    u"\u0964", // 9
    u"\u003F", // 10
    u"\u002D", // 11
    u"\u00B5", // 12
    u"\u0970", // 13
    u"\u002C", // 14
    u"\u002E", // 15
    u"\u094D\u0020", // 16
    u"\u0966", // 17
    u"\u0967", // 18
    u"\u0968", // 19
    u"\u0969", // 20
    u"\u096A", // 21
    u"\u096B", // 22
    u"\u096C", // 23
    u"\u096D", // 24
    u"\u096E", // 25
    u"\u096F", // 26
    u"\u0078", // 27
    u"\u092B\u093C\u094D", // 28
    u"\u0915\u093C", // 29
    u"\u0916\u093C", // 30
    u"\u0917\u093C", // 31
    u"\u091C\u093C\u094D", // 32
    u"\u091C\u093C", // 33
    u"\u0921\u093C", // 34
    u"\u0922\u093C", // 35
    u"\u092B\u093C", // 36
    u"\u092F\u093C", // 37
    u"\u0931", // 38
    u"\u0929", // 39
    u"\u0924\u094D\u0924\u094D", // 40
    u"\u0924\u094D\u0924", // 41
    u"\u0915\u094D\u0924", // 42
    u"\u0926\u0943", // 43
    u"\u0915\u0943", // 44
    u"\u0939\u094D\u0928", // 45
    u"\u0939\u094D\u092F", // 46
    u"\u0939\u0943", // 47
    u"\u0939\u094D\u092E", // 48
    u"\u0939\u094D\u0930", // 49
    u"\u0939\u094D", // 50
    u"\u0926\u094D\u0926", // 51
    u"\u0915\u094D\u0937\u094D", // 52
    u"\u0915\u094D\u0937", // 53
    u"\u0924\u094D\u0930\u094D", // 54
    u"\u0924\u094D\u0930", // 55
    u"\u091C\u094D\u091E", // 56
    u"\u091B\u094D\u092F", // 57
    u"\u091F\u094D\u092F", // 58
    u"\u0920\u094D\u092F", // 59
    u"\u0921\u094D\u092F", // 60
    u"\u0922\u094D\u092F", // 61
    u"\u0926\u094D\u092F", // 62
    u"\u0926\u094D\u0935", // 63
    u"\u0936\u094D\u0930", // 64
    u"\u091F\u094D\u0930", // 65
    u"\u0921\u094D\u0930", // 66
    u"\u0922\u094D\u0930", // 67
    u"\u091B\u094D\u0930", // 68
    u"\u0915\u094D\u0930", // 69
    u"\u092B\u094D\u0930", // 70
    u"\u0926\u094D\u0930", // 71
    u"\u092A\u094D\u0930", // 72
    u"\u0917\u094D\u0930", // 73
    u"\u0930\u0941", // 74
    u"\u0930\u0942", // 75
    u"\u094D\u0930", // 76
    u"\u0913", // 77
    u"\u0914", // 78
    u"\u0906", // 79
    u"\u0905", // 80
    u"\u0908", // 81
    u"\u0907", // 82
    u"\u0909", // 83
    u"\u090A", // 84
    u"\u0910", // 85
    u"\u090F", // 86
    u"\u090B", // 87
    u"\u0915\u094D", // 88
    u"\u0915", // 89
    u"\u0915\u094D\u0915", // 90
    u"\u0916\u094D", // 91
    u"\u0916", // 92
    u"\u0917\u094D", // 93
    u"\u0917", // 94
    u"\u0918\u094D", // 95
    u"\u0918", // 96
    u"\u0919", // 97
    u"\u091A\u0948", // 98
    u"\u091A\u094D", // 99
    u"\u091A", // 100
    u"\u091B", // 101
    u"\u091C\u094D", // 102
    u"\u091C", // 103
    u"\u091D\u094D", // 104
    u"\u091D", // 105
    u"\u091E", // 106
    u"\u091F\u094D\u091F", // 107
    u"\u091F\u094D\u0920", // 108
    u"\u091F", // 109
    u"\u0920", // 110
    u"\u0921\u094D\u0921", // 111
    u"\u0921\u094D\u0922", // 112
    u"\u0921", // 113
    u"\u0922", // 114
    u"\u0923\u094D", // 115
    u"\u0923", // 116
    u"\u0924\u094D", // 117
    u"\u0924", // 118
    u"\u0925\u094D", // 119
    u"\u0925", // 120
    u"\u0926\u094D\u0927", // 121
    u"\u0926", // 122
    u"\u0927\u094D", // 123
    u"\u0927", // 124
    u"\u0928\u094D", // 125
    u"\u0928", // 126
    u"\u092A\u094D", // 127
    u"\u092A", // 128
    u"\u092B\u094D", // 129
    u"\u092B", // 130
    u"\u092C\u094D", // 131
    u"\u092C", // 132
    u"\u092D\u094D", // 133
    u"\u092D", // 134
    u"\u092E\u094D", // 135
    u"\u092E", // 136
    u"\u092F\u094D", // 137
    u"\u092F", // 138
    u"\u0930", // 139
    u"\u0932\u094D", // 140
    u"\u0932", // 141
    u"\u0933", // 142
    u"\u0935\u094D", // 143
    u"\u0935", // 144
    u"\u0936\u094D", // 145
    u"\u0936", // 146
    u"\u0937\u094D", // 147
    u"\u0937", // 148
    u"\u0938\u094D", // 149
    u"\u0938", // 150
    u"\u0939", // 151
    u"\u0911", // 152
    u"\u0949", // 153
    u"\u094B", // 154
    u"\u094C", // 155
    u"\u093E", // 156
    u"\u0940", // 157
    u"\u0941", // 158
    u"\u0942", // 159
    u"\u0943", // 160
    u"\u0947", // 161
    u"\u0948", // 162
    u"\u0902", // 163
    u"\u0901", // 164
    u"\u0903", // 165
    u"\u0945", // 166
    u"\u093D", // 167
    u"\u094D\u0020", // 168
    u"\u094D", // 169
};

// Row n here is the result for row n of array_one, so rows must be added, removed or moved in both
// arrays together. The order carries meaning. Longer sequences stand before their parts, as row 40
// does before 41 and 41 before 117. Rows that read Latin characters run before the rows that write
// them: row 11 turns "-" into "&" before row 15 turns "." into "-"; swapped, a full stop would end
// as "&". A missing last entry would compile as an empty view, which ReplaceAll cannot handle in
// array_one.
const std::array<std::u16string_view, UnicodeToKruti::RowCount> UnicodeToKruti::array_two = {
    u"\u005E", // 0
    u"\u002A", // 1
    u"\u00DE", // 2
    u"\u00DF", // 3
    u"\u00BC", // 4
    u"\u00BD", // 5
    u"\u00BF", // 6
    u"\u00C0", // 7
    u"\u00BE", // 8
    u"\u0041", // 9
    u"\u005C", // 10
    u"\u0026", // 11
    u"\u0026", // 12
    u"\u0152", // 13
    u"\u005D", // 14
    u"\u002D", // 15
    u"\u007E\u0020", // 16
    u"\u00E5", // 17
    u"\u0192", // 18
    u"\u201E", // 19
    u"\u2026", // 20
    u"\u2020", // 21
    u"\u2021", // 22
    u"\u02C6", // 23
    u"\u2030", // 24
    u"\u0160", // 25
    u"\u2039", // 26
    u"\u00DB", // 27
    u"\u00B6", // 28
    u"\u0064", // 29
    u"\u005B\u006B", // 30
    u"\u0078", // 31
    u"\u0054", // 32
    u"\u0074", // 33
    u"\u004D\u002B", // 34
    u"\u003C\u002B", // 35
    u"\u0051", // 36
    u"\u003B", // 37
    u"\u006A", // 38
    u"\u0075", // 39
    u"\u00D9", // 40
    u"\u00D9\u006B", // 41
    u"\u0044\u0072", // 42
    u"\u2013", // 43
    u"\u2014", // 44
    u"\u00E0", // 45
    u"\u00E1", // 46
    u"\u00E2", // 47
    u"\u00E3", // 48
    u"\u00BA\u007A", // 49
    u"\u00BA", // 50
    u"\u00ED", // 51
    u"\u007B", // 52
    u"\u007B\u006B", // 53
    u"\u00AB", // 54
    u"\u003D", // 55
    u"\u004B", // 56
    u"\u004E\u00EE", // 57
    u"\u0056\u00EE", // 58
    u"\u0042\u00EE", // 59
    u"\u004D\u00EE", // 60
    u"\u003C\u00EE", // 61
    u"\u007C", // 62
    u"\u007D", // 63
    u"\u004A", // 64
    u"\u0056\u00AA", // 65
    u"\u004D\u00AA", // 66
    u"\u003C\u00AA\u00AA", // 67
    u"\u004E\u00AA", // 68
    u"\u00D8", // 69
    u"\u00DD", // 70
    u"\u00E6", // 71
    u"\u00E7", // 72
    u"\u0078\u007A", // 73
    u"\u0023", // 74
    u"\u003A", // 75
    u"\u007A", // 76
    u"\u0076\u006B\u0073", // 77
    u"\u0076\u006B\u0053", // 78
    u"\u0076\u006B", // 79
    u"\u0076", // 80
    u"\u0062\u005A", // 81
    u"\u0062", // 82
    u"\u006D", // 83
    u"\u00C5", // 84
    u"\u002C\u0073", // 85
    u"\u002C", // 86
    u"\u005F", // 87
    u"\u0044", // 88
    u"\u0064", // 89
    u"\u00F4", // 90
    u"\u005B", // 91
    u"\u005B\u006B", // 92
    u"\u0058", // 93
    u"\u0078", // 94
    u"\u003F", // 95
    u"\u003F\u006B", // 96
    u"\u00B3", // 97
    u"\u0070\u006B\u0053", // 98
    u"\u0050", // 99
    u"\u0070", // 100
    u"\u004E", // 101
    u"\u0054", // 102
    u"\u0074", // 103
    u"\u00F7", // 104
    u"\u003E", // 105
    u"\u00A5", // 106
    u"\u00EA", // 107
    u"\u00EB", // 108
    u"\u0056", // 109
    u"\u0042", // 110
    u"\u00EC", // 111
    u"\u00EF", // 112
    u"\u004D", // 113
    u"\u003C", // 114
    u"\u002E", // 115
    u"\u002E\u006B", // 116
    u"\u0052", // 117
    u"\u0072", // 118
    u"\u0046", // 119
    u"\u0046\u006B", // 120
    u"\u0029", // 121
    u"\u006E", // 122
    u"\u002F", // 123
    u"\u002F\u006B", // 124
    u"\u0055", // 125
    u"\u0075", // 126
    u"\u0049", // 127
    u"\u0069", // 128
    u"\u00B6", // 129
    u"\u0051", // 130
    u"\u0043", // 131
    u"\u0063", // 132
    u"\u0048", // 133
    u"\u0048\u006B", // 134
    u"\u0045", // 135
    u"\u0065", // 136
    u"\u00B8", // 137
    u"\u003B", // 138
    u"\u006A", // 139
    u"\u0059", // 140
    u"\u0079", // 141
    u"\u0047", // 142
    u"\u004F", // 143
    u"\u006F", // 144
    u"\u0027", // 145
    u"\u0027\u006B", // 146
    u"\u0022", // 147
    u"\u0022\u006B", // 148
    u"\u004C", // 149
    u"\u006C", // 150
    u"\u0067", // 151
    u"\u0076\u201A", // 152
    u"\u201A", // 153
    u"\u006B\u0073", // 154
    u"\u006B\u0053", // 155
    u"\u006B", // 156
    u"\u0068", // 157
    u"\u0071", // 158
    u"\u0077", // 159
    u"\u0060", // 160
    u"\u0073", // 161
    u"\u0053", // 162
    u"\u0061", // 163
    u"\u00A1", // 164
    u"\u0025", // 165
    u"\u0025", // 166
    u"\u00B7", // 167
    u"\u007E\u0020", // 168
    u"\u007E", // 169
};
// clang-format on

std::u16string UnicodeToKruti::Convert(std::u16string_view input) {
    // A trace: U+0927 U+0930 U+094D U+092E leaves MoveReph as U+0927 U+092E "Z", and rows 124 and
    // 136 then make it "/keZ".
    std::u16string text(input);
    // No table row reads the straight quotes or the codes written for them here, so the table
    // leaves these results alone.
    PairQuotes(text, u'\'', u'^', u'*');
    PairQuotes(text, u'"', u'\u00DF', u'\u00DE');
    // Has to come before both moves, which take the single code unit next to a sign or reph as the
    // whole consonant.
    ComposeNukta(text);
    MoveVowelSignI(text);
    MoveReph(text);
    DecomposeNukta(text);
    // Comes last because the moves search for Devanagari code points, which the table replaces.
    ApplyTable(text);
    return text;
}

void UnicodeToKruti::PairQuotes(std::u16string& text, char16_t quote, char16_t opening, char16_t closing) {
    // Quotes pair up purely by order of appearance: 'a' 'b' becomes ^a* ^b*. Each search can start
    // from the front again because replaced quotes no longer match, which requires that neither
    // replacement equals the quote itself.
    for (size_t open = text.find(quote); open != std::u16string::npos; open = text.find(quote)) {
        text[open] = opening;
        size_t close = text.find(quote);
        if (close == std::u16string::npos) break; // an unpaired last quote stays an opening one
        text[close] = closing;
    }
}

// One code unit per nukta letter, so the moves below treat it as one consonant.
void UnicodeToKruti::ComposeNukta(std::u16string& text) {
    for (const NuktaLetter& n : kNuktaLetters) {
        // U+0921 U+093C U+093F becomes U+095C U+093F. Left as a pair, the letter would be torn
        // apart by MoveVowelSignI, with the "f" landing between U+0921 and its nukta, and row 34
        // would not match.
        const char16_t pair[] = {n.consonant, kNukta};
        ReplaceAll(text, std::u16string_view(pair, 2), std::u16string_view(&n.precomposed, 1));
    }
}

// Back to consonant + nukta, the form the nukta rows of the table are written in;
// the two letters with rows of their own stay as they are.
void UnicodeToKruti::DecomposeNukta(std::u16string& text) {
    for (const NuktaLetter& n : kNuktaLetters) {
        // Rows 38 and 39 read these two as single units. Split, the base letter would be converted
        // alone and the nukta left over.
        if (n.precomposed == 0x0929 || n.precomposed == 0x0931) continue;
        const char16_t pair[] = {n.consonant, kNukta};
        // Letters that were already precomposed in the input are split here too; the table has no
        // rows for U+0958 to U+095F.
        ReplaceAll(text, std::u16string_view(&n.precomposed, 1), std::u16string_view(pair, 2));
    }
}

// Puts an "f" in front of the consonant for each sign I, then carries it left past half
// consonants. U+0938 U+094D U+0925 U+093F U+0924 U+093F first becomes U+0938 U+094D "f" U+0925 and
// the rest, then "f" U+0938 U+094D U+0925 and the rest; the second sign only has to pass U+0924,
// which gives "f" U+0938 U+094D U+0925 "f" U+0924.
void UnicodeToKruti::MoveVowelSignI(std::u16string& text) {
    size_t pos = text.find(kVowelSignI);
    while (pos != std::u16string::npos) {
        if (pos == 0) {
            // No consonant to move in front of: the sign is written where it stands.
            text[0] = u'f';
            pos = text.find(kVowelSignI, 1);
            continue;
        }
        const char16_t pair[] = {text[pos - 1], kVowelSignI};
        const char16_t moved[] = {u'f', text[pos - 1]};
        // Equal pairs further on are rewritten as well. Both sides are two units long, so the text
        // keeps its length and pos stays valid.
        ReplaceAll(text, std::u16string_view(pair, 2), std::u16string_view(moved, 2));
        --pos; // now at the "f"
        // Half consonants before the full one go behind the "f" as well.
        while (pos >= 2 && text[pos - 1] == kVirama) {
            // A reph is passed like any other half consonant: U+0930 U+094D U+092E U+093F becomes
            // "f" U+0930 U+094D U+092E, from which MoveReph makes "f" U+092E "Z".
            const char16_t half[] = {text[pos - 2], kVirama, u'f'};
            const char16_t swapped[] = {u'f', text[pos - 2], kVirama};
            ReplaceAll(text, std::u16string_view(half, 3), std::u16string_view(swapped, 3));
            pos -= 2;
        }
        pos = text.find(kVowelSignI, pos + 1);
    }
}

// Turns reph plus syllable into syllable plus "Z". Each replacement shortens the text by one unit,
// so searching from the front again comes to an end.
void UnicodeToKruti::MoveReph(std::u16string& text) {
    // Gives a reph at the end of the text a character to move behind; without it the loop would
    // break off there.
    text += u"  ";
    // A reph at the very start stops the moves: it and every later one stay for the table.
    for (size_t pos = text.find(kReph); pos != std::u16string::npos && pos >= 1; pos = text.find(kReph)) {
        size_t begin = pos + kReph.size();
        if (begin >= text.size()) break;
        // The character after the reph is taken whatever it is; only the ones behind it are tested
        // as marks. In U+0936 U+0930 U+094D U+092E U+093E the syllable is U+092E U+093E, and the
        // result is U+0936 U+092E U+093E "Z".
        size_t end = begin + 1;
        while (end < text.size() && IsRephSyllableMark(text[end]))
            ++end;
        // A copy is needed, as ReplaceAll replaces the contents of text.
        std::u16string syllable = text.substr(begin, end - begin);
        ReplaceAll(text, std::u16string(kReph) + syllable, syllable + u"Z");
    }
    // The padding, or what is left of it when a reph ended the text.
    for (int i = 0; i < 2 && !text.empty() && text.back() == u' '; ++i)
        text.pop_back();
}

void UnicodeToKruti::ApplyTable(std::u16string& text) {
    // Each row runs over the whole text before the next one starts, so later rows see what earlier
    // ones wrote. The inner loop repeats a row until it finds nothing; it ends because no row's
    // result contains its own search sequence, and a new row must keep to that.
    for (size_t row = 0; row < RowCount; ++row)
        while (ReplaceAll(text, array_one[row], array_two[row])) {}
}

} // namespace game
