#pragma once
// SafeArea: fits its panel into the screen's safe area (notches, rounded
// corners) when created, by anchoring it to the safe area in screen fractions.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class SafeArea : public eng::Component {
    ENG_TYPE(SafeArea)
public:
    void Awake() override;
    // The object has a RectTransform.
    std::vector<eng::DataIssue> CheckData() const override;
};

} // namespace game
