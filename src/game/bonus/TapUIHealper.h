#pragma once
// TapUIHealper: shows the tap marker over its own object, and hides it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/bonus/ObjectTargerTap.h"

namespace game {

class TapUIHealper : public eng::Component {
    ENG_TYPE(TapUIHealper)
public:
    eng::Ref<ObjectTargerTap> tap;

    // The marker is set.
    std::vector<eng::DataIssue> CheckData() const override;

    void ShowTap();
    void Close();
};

} // namespace game
