/*
 * Switches a room between closed and open: furniture and blocking walls are always set to opposite
 * states, and opening raises the event. The mask is handled apart from them, so a room can be open
 * while its mask still stands.
 */
#include "game/meta/OpeningZone.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/RenderTweens.h"

namespace game {

void OpeningZone::Initialize(bool isSold) {
    SetMask(isSold ? 0.0f : 1.0f);
    ShowZone(isSold);
}

// Leaves the mask as it is; OpenAnimation clears it later.
void OpeningZone::OnOpenZone() { ShowZone(true); }

void OpeningZone::OpenAnimation() {
    for (const auto& renderer : outsideMask)
        if (renderer)
            eng::Tweens::MaterialFloat(renderer->GetMaterial(), CutoffProperty, 0.0f, DissolveSeconds);
}

void OpeningZone::SetMask(float cutoff) {
    for (const auto& renderer : outsideMask)
        if (renderer) renderer->GetMaterial()->SetFloat(CutoffProperty, cutoff);
}

void OpeningZone::ShowZone(bool show) {
    for (const auto& model : models)
        if (model) model->SetActive(show);
    // Blockers are switched before the event, so listeners find the way already free.
    for (const auto& blocker : blockColliders)
        if (blocker) blocker->SetActive(!show);
    if (show) OnOpenZoneEvent.Raise();
}

ENG_REFLECT(OpeningZone, eng::Component) {
    ENG_FIELD(outsideMask);
    ENG_FIELD(blockColliders);
    ENG_FIELD(models);
    ENG_METHOD(OnOpenZone);
    ENG_METHOD(OpenAnimation);
}

} // namespace game
