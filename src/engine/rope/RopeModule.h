#pragma once
// The rope phase: simulates every active rope once per fixed step, after the
// physics of that step. Added on first use.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldModule.h"

namespace eng {

class Rope;
class World;

class RopeModule : public WorldModule {
public:
    RopeModule()
        : WorldModule(ModuleRank::Ropes) {}
    static RopeModule& Of(World& world);
    void Register(Rope* rope);
    void OnFixedStep(float fixedDeltaTime) override;

private:
    std::vector<Ref<Rope>> _ropes;
};

} // namespace eng
