/*
 * Copies the text through reverse iterators, last UTF-16 code unit first.
 */
#include "game/consent/text/TextRtlConverter.h"

namespace game {

std::u16string TextRtlConverter::SwitchRTL(std::u16string_view text) {
    return std::u16string(text.rbegin(), text.rend());
}

} // namespace game
