#pragma once
// CheatSearchLvl: the search field of the debug stage picker, bound to the
// field's text-changed event. A search hides the buttons whose label does
// not contain the text (either case); an empty search shows them all again.
// A search never brings back a button an earlier one hid, and a button
// without a label is never touched.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace game {

class CheatButtonStage;
class CheatLoadingStage;

class CheatSearchLvl : public eng::Component {
    ENG_TYPE(CheatSearchLvl)
public:
    // Designer data
    eng::Ref<CheatLoadingStage> _cheat;
    std::vector<eng::Ref<CheatButtonStage>> found; // (not read)

    // The picker is set.
    std::vector<eng::DataIssue> CheckData() const override;

    // Filters the picker's buttons by the search text.
    void FindLvl(const std::string& s);
};

} // namespace game
