/*
 * Steps the registered ropes in registration order on each fixed step, after dropping references
 * that have gone empty.
 */
#include "engine/rope/RopeModule.h"

#include "engine/core/World.h"
#include "engine/rope/Rope.h"

namespace eng {

RopeModule& RopeModule::Of(World& world) {
    if (auto* m = world.GetModule<RopeModule>()) return *m;
    return *world.AddModule<RopeModule>();
}

void RopeModule::Register(Rope* rope) { _ropes.emplace_back(rope); }

void RopeModule::OnFixedStep(float fixedDeltaTime) {
    std::erase_if(_ropes, [](const Ref<Rope>& r) { return !r; });
    // A disabled rope is skipped but stays listed, so enabling it needs no new Register.
    for (size_t i = 0; i < _ropes.size(); ++i)
        if (Rope* r = _ropes[i].Get(); r && r->IsActiveAndEnabled()) r->Simulate(fixedDeltaTime);
}

} // namespace eng
