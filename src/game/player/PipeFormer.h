#pragma once
// PipeFormer: stretches a rope segment from the body to its hand's rope
// point every frame (it looks at the point; its z scale follows the distance).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"

namespace game {

class PlayerController;

class PipeFormer : public eng::Component {
    ENG_TYPE(PipeFormer)
public:
    enum class HandTypes : int32_t { Blue = 0, Red = 1 };

    // Designer data
    eng::Ref<PlayerController> player;
    eng::Vector3 offset{0, 0, 0};
    float scaleDivide = 4.0f; // rope length per unit of z scale

    void Update() override;
    // The rig is set, unless the rope starts hidden (a portal's second rope gets it when shown).
    std::vector<eng::DataIssue> CheckData() const override;

private:
    HandTypes handType = HandTypes::Blue;
    eng::DataVerdict _data;
};

} // namespace game
