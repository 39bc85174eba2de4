/*
 * Converts a label's text once, at start: UTF-8 to UTF-16, through the Kruti conversion, and back
 * to UTF-8 in the same label. Text set on the label later is not converted.
 */
#include "game/consent/hindiGlyph.h"

#include "engine/ui/Text.h"
#include "game/consent/text/UnicodeToKruti.h"
#include "game/consent/text/Utf16Text.h"

namespace game {

void hindiGlyph::Start() {
    if (!hindiText) return; // bad designer data (reported by the check): nothing to convert
    hindiText->SetText(Utf16Text::ToUtf8(UnicodeToKruti::Convert(Utf16Text::FromUtf8(hindiText->GetText()))));
}

std::vector<eng::DataIssue> hindiGlyph::CheckData() const {
    if (hindiText) return {};
    return {{"hindiText", "set it to the label whose Hindi text is shown in the legacy Hindi font"}};
}

ENG_REFLECT(hindiGlyph, eng::Component) { ENG_FIELD(hindiText); }

} // namespace game
