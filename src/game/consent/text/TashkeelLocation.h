#pragma once
// A diacritic taken out of a line before shaping, and the index at which it
// goes back in (counted in the line with the earlier diacritics restored).

namespace game {

struct TashkeelLocation {
    char16_t tashkeel;
    int position;
};

} // namespace game
