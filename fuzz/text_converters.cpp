// Fuzzes the consent text converters (Arabic shaping, right-to-left switch,
// Hindi legacy-font conversion) and the configuration's text normalisation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/consent/CountryRule.h"
#include "game/consent/text/ArabicFixer.h"
#include "game/consent/text/ArabicFixerTool.h"
#include "game/consent/text/InvariantText.h"
#include "game/consent/text/TextRtlConverter.h"
#include "game/consent/text/UnicodeToKruti.h"

namespace {

// Two bytes make one code unit; the first picks a block so that the scripts the
// converters care about come up often.
std::u16string MakeText(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        uint8_t block = data[i], value = data[i + 1];
        switch (block & 7) {
        case 0:
            text += char16_t(value & 0x7F);
            break; // ASCII: quotes, digits, brackets
        case 1:
            text += char16_t(0x0600 + value);
            break; // Arabic
        case 2:
            text += char16_t(0x0900 + (value & 0x7F));
            break; // Devanagari
        case 3:
            text += char16_t(0xFE00 + value);
            break; // Arabic presentation forms B
        case 4:
            text += char16_t(0xFB00 + value);
            break; // Arabic presentation forms A
        case 5:
            text += char16_t(0x0580 + value);
            break; // Hebrew
        case 6:
            text += char16_t(0xD800 + ((block >> 3) & 7) * 256 + value);
            break; // surrogates
        default:
            text += char16_t((block << 8) | value);
            break;
        }
    }
    return text;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    const std::u16string text = MakeText(data, size);

    // Shaping only drops characters (diacritics, the alef of a ligature), never adds any.
    Check(game::ArabicFixer::Fix(text).size() <= text.size());
    Check(game::ArabicFixer::Fix(text, true, true, true).size() <= text.size());
    Check(game::ArabicFixer::Fix(text, true, false, false).size() ==
          game::ArabicFixer::Fix(text, true, false, false).size());
    game::ArabicFixer::Fix(text, false);
    game::ArabicFixerTool::combineTashkeel = true;

    std::u16string rtl = game::TextRtlConverter::SwitchRTL(text);
    Check(game::TextRtlConverter::SwitchRTL(rtl) == text);

    game::UnicodeToKruti::Convert(text);

    // The same bytes as a UTF-8 configuration value.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string normalized = game::InvariantText::Normalize(bytes);
    Check(game::InvariantText::Normalize(normalized) == normalized);
    std::optional<game::CountryRule> rule =
        game::CountryRule{bytes, game::CountryRule::CountryList{bytes, std::nullopt}};
    std::string error;
    game::CountryRule::Validate(rule, "fuzz", error);
    rule->Matches(bytes, true);
    rule->ToString();
    return 0;
}
