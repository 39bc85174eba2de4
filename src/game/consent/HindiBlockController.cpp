/*
 * Chooses between two prepared text blocks by the length of the company name, then writes the name
 * into the chosen block's label. Both blocks are switched on every call, so exactly one layout is
 * meant to show at a time.
 */
#include "game/consent/HindiBlockController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/consent/text/Utf16Text.h"

namespace game {

void HindiBlockController::SetCompanyName(const std::string& name) {
    eng::Log::Info("TADAA!");
    // Counts UTF-16 units, not UTF-8 bytes: a Devanagari letter takes three bytes, so four of them
    // would already reach 12 by bytes. A size of 11 is short, 12 is long.
    const bool isShort = Utf16Text::FromUtf8(name).size() < LongCompanyName;
    // The other block goes, should a second window set-up change the name's length.
    if (longCompanyNameBlock) longCompanyNameBlock->SetActive(!isShort);
    if (shortCompanyNameBlock) shortCompanyNameBlock->SetActive(isShort);
    const eng::Ref<eng::Text>& label = isShort ? shortCompanyNameTextView : longCompanyNameTextView;
    if (label) label->SetText(name);
}

std::vector<eng::DataIssue> HindiBlockController::CheckData() const {
    std::vector<eng::DataIssue> issues;
    // The 12 in these messages repeats LongCompanyName and must change with it.
    if (!shortCompanyNameBlock)
        issues.push_back(
            {"shortCompanyNameBlock", "set it to the Hindi block for a name under 12 characters"});
    if (!longCompanyNameBlock)
        issues.push_back(
            {"longCompanyNameBlock", "set it to the Hindi block for a name of 12 characters or more"});
    if (!shortCompanyNameTextView)
        issues.push_back({"shortCompanyNameTextView", "set it to the short block's company-name label"});
    if (!longCompanyNameTextView)
        issues.push_back({"longCompanyNameTextView", "set it to the long block's company-name label"});
    return issues;
}

ENG_REFLECT(HindiBlockController, eng::Component) {
    ENG_FIELD(shortCompanyNameBlock);
    ENG_FIELD(longCompanyNameBlock);
    ENG_FIELD(shortCompanyNameTextView);
    ENG_FIELD(longCompanyNameTextView);
}

} // namespace game
