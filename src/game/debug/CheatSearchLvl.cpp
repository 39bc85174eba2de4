/*
 * Narrows the stage picker's buttons by a case-insensitive substring match. FindLvl lowers the
 * search text once and each label in turn, then switches whole button objects on or off; it keeps
 * no state of its own between searches.
 */
#include "game/debug/CheatSearchLvl.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "game/debug/CheatButtonStage.h"
#include "game/debug/CheatLoadingStage.h"

namespace game {

namespace {
std::string Lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
} // namespace

std::vector<eng::DataIssue> CheatSearchLvl::CheckData() const {
    if (!_cheat) return {{"_cheat", "set it to the stage picker whose buttons it filters"}};
    return {};
}

void CheatSearchLvl::FindLvl(const std::string& s) {
    const CheatLoadingStage* picker = _cheat.Get();
    if (!picker) return;
    const std::string needle = Lower(s);
    for (const auto& ref : picker->Buttons()) {
        CheatButtonStage* button = ref.Get();
        if (!button) continue;
        const std::string label = Lower(button->Label());
        // A button without a label (not configured) is left as it is.
        if (label.empty()) continue;
        // With labels "A1" and "A12", searching "12" hides "A1"; shortening the text to "1" leaves
        // it hidden until the field is emptied.
        if (needle.empty())
            button->GetGameObject()->SetActive(true);
        else if (label.find(needle) == std::string::npos)
            button->GetGameObject()->SetActive(false);
    }
}

ENG_REFLECT(CheatSearchLvl, eng::Component) {
    ENG_FIELD(_cheat);
    ENG_FIELD(found);
    ENG_METHOD(FindLvl);
}

} // namespace game
