#pragma once
// RopeTearing: lets the rope on its object tear when asked.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/rope/Rope.h"

namespace game {

class RopeTearing : public eng::Component {
    ENG_TYPE(RopeTearing)
public:
    // Designer data
    int rate = 0;       // segments that may tear per physics step
    int Multiplier = 0; // a segment tears beyond this many times its rest length

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Switches tearing on with rate and Multiplier.
    void Tearing();

private:
    eng::Ref<eng::Rope> _rope;
};

} // namespace game
