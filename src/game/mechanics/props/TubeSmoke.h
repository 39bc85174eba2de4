#pragma once
// TubeSmoke: smoke pipes started and stopped together.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/mechanics/actions/ActionObject.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class TubeSmoke : public ActionObject {
    ENG_TYPE(TubeSmoke)
public:
    // Designer data
    std::vector<eng::Ref<eng::ParticleSystem>> particles;

    // Operations
    void StartSmoke();
    void StopSmoke();
};

} // namespace game
