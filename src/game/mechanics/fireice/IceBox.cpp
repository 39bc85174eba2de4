/*
 * Switches the cold on one prop on and off and matches the hatch and effect to it. Both operations
 * write the prop's isFrost flag before sending the impulse, because the prop's current phase reads
 * the flags while resolving it. Without a prop they return before touching hatch or effect,
 * whereas a missing hatch or effect is simply skipped.
 */
#include "game/mechanics/fireice/IceBox.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/tween/TransformTweens.h"

namespace game {

void SwingHatch(eng::GameObject* hatch, bool open) {
    if (!hatch) return;
    eng::Tweens::LocalRotate(hatch->GetTransform(), open ? eng::Vector3{0, -90, 0} : eng::Vector3{0, 0, 0},
                             open ? 0.1f : 0.5f)
        .SetEase(eng::Ease::OutBounce);
}

void IceBox::Start() { eng::ReportDataIssues(*this); }

std::vector<eng::DataIssue> IceBox::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!water) issues.push_back({"water", "set it to the prop the box cools"});
    return issues;
}

void IceBox::StartFrost() {
    if (!water) return; // bad designer data: reported at start
    water->isFrost = true;
    if (Particles) Particles->SetActive(true);
    SwingHatch(Luke.Get(), true);
    water->Frost();
}

void IceBox::endFrost() {
    if (!water) return; // bad designer data: reported at start
    // Cleared before Stop: a liquid prop still under fire answers Stop with Heat, which would
    // resolve to FireAndFrost if the flag were still set.
    water->isFrost = false;
    if (Particles) Particles->SetActive(false);
    SwingHatch(Luke.Get(), false);
    water->Stop();
    eng::Log::Info("Stop Frost");
}

ENG_REFLECT(IceBox, ActionObject) {
    ENG_FIELD(water);
    ENG_FIELD(Luke);
    ENG_FIELD(Particles);
    ENG_METHOD(StartFrost);
    ENG_METHOD(endFrost);
    ENG_METHOD(SetWater);
}

} // namespace game
