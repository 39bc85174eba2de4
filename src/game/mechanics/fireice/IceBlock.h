#pragma once
// IceBlock: sits on the animated ice model of a WaterIceBlock and passes the
// model's animation events on to it (ice there, ice gone, ice full grown).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace game {

class WaterIceBlock;

class IceBlock : public eng::Component {
    ENG_TYPE(IceBlock)
public:
    // Designer data
    eng::Ref<WaterIceBlock> waterIce;

    // Lifecycle
    std::vector<eng::DataIssue> CheckData() const override;
    void Start() override;

    // Animation events
    void IceHave();
    void IceNotHave();
    void IceFullHave();
};

} // namespace game
