/*
 * Raises a pool's surface to endPos, either as a freeze sent through the phases or as a plain fill
 * through AddWater, which bypasses them. Both use the same transform and duration rule and differ
 * in material and events. Heat, alone or with cold, leaves the pool unchanged.
 */
#include "game/mechanics/fireice/WaterPool.h"

#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace game {

void WaterPool::Start() {
    BecomeSolid();
    eng::ReportDataIssues(*this);
}

std::vector<eng::DataIssue> WaterPool::CheckData() const {
    if (_renderer) return {};
    return {{"_renderer", "set it to the renderer of the pool's water"}};
}

void WaterPool::OnlyFrost() {
    if (_renderer && IceMaterial) _renderer->SetSharedMaterial(IceMaterial.Get());
    LevelMove(GetTransform(), endPos, progressSpeed)
        .SetEase(eng::DefaultEase)
        .OnComplete(eng::WeakCallback(this, [](WaterPool& self) {
            self.OnFull.Invoke();
            self.OnFullWater.Invoke();
        }));
}

// Halts a fill begun by AddWater too, since both moves run on this transform.
void WaterPool::Stopped() { eng::Tweens::Kill(GetTransform()); }

void WaterPool::AddWater() {
    LevelMove(GetTransform(), endPos, progressSpeed)
        .SetEase(eng::DefaultEase)
        .OnComplete(eng::WeakCallback(this, [](WaterPool& self) { self.OnFullWater.Invoke(); }));
}

ENG_REFLECT(WaterPool, StateBase) {
    ENG_FIELD(OnFull);
    ENG_FIELD(OnFullWater);
    ENG_FIELD(progressSpeed);
    ENG_FIELD(endPos);
    ENG_FIELD(IceMaterial);
    ENG_FIELD(_renderer);
    ENG_METHOD(AddWater);
}

} // namespace game
