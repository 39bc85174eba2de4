/*
 * Moves the tank's surface and its cassette between startPos and endPos in answer to the phase
 * reactions, and raises the room's events when a move completes. Each reaction first kills the
 * running moves, so a new impulse takes over from wherever things stand. Once isPickUp is set, the
 * cassette no longer follows the surface.
 */
#include "game/mechanics/fireice/Water.h"

#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/level/Pickup.h"

namespace game {

void Water::Start() {
    if (pickupCasset) _casset = pickupCasset->GetGameObject();
    BecomeSolid();
    eng::ReportDataIssues(*this);
}

std::vector<eng::DataIssue> Water::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_renderer) issues.push_back({"_renderer", "set it to the renderer of the tank's contents"});
    if (!pickupCasset) issues.push_back({"pickupCasset", "set it to the cassette inside the tank"});
    return issues;
}

eng::Transform* Water::Casset() const { return _casset ? _casset->GetTransform() : nullptr; }

// Surface and cassette have separate tweens on separate transforms, so both must be killed or one
// would keep moving after a stop.
void Water::KillMoves() {
    if (eng::Transform* casset = Casset()) eng::Tweens::Kill(casset);
    eng::Tweens::Kill(GetTransform());
}

void Water::SetSteam(bool on) {
    if (steam) steam->SetActive(on);
}

void Water::SetMaterial(eng::Material* material) {
    if (_renderer && material) _renderer->SetSharedMaterial(material);
}

void Water::BlockCasset() {
    if (pickupCasset) pickupCasset->ForceBlock();
}

void Water::OnlyFrost() {
    SetSteam(false);
    SetMaterial(IceMaterial.Get());
    KillMoves();
    BlockCasset();
    LevelMove(GetTransform(), endPos, float(progressSpeed))
        .OnComplete(eng::WeakCallback(this, [](Water& self) {
            // Read on arrival, not when freezing began, so a cassette put in its holder while the
            // surface is still rising counts.
            if (self.isPickUp) self.OnFullIsCassetPut.Invoke();
        }));
}

void Water::OnlyFire() {
    SetSteam(true);
    SetMaterial(WaterMaterial.Get());
    KillMoves();
    BlockCasset();
    LevelMove(GetTransform(), startPos, float(progressSpeed))
        .OnComplete(eng::WeakCallback(this, [](Water& self) {
            self.OnEmpty.Invoke();
            // Restarts the cycle at ice, so the next impulse is resolved from the solid phase
            // instead of the one the heating ended in.
            self.BecomeSolid();
        }));
    if (isPickUp) return;
    // Lasts by the cassette's own distance: with progressSpeed 2, 3 units take 6 seconds even if
    // the surface needs less.
    if (eng::Transform* casset = Casset()) LevelMove(casset, startPos, float(progressSpeed));
}

void Water::FireAndFrost() {
    SetSteam(true);
    KillMoves();
    SetMaterial(WaterMaterial.Get());
    LevelMove(GetTransform(), endPos, float(progressSpeed));
    // OnFull hangs on the cassette's move, so it is not raised from here once the cassette is in
    // its holder.
    if (isPickUp) return;
    if (eng::Transform* casset = Casset())
        LevelMove(casset, endPos, float(progressSpeed)).OnComplete(eng::WeakCallback(this, [](Water& self) {
            self.OnFull.Invoke();
        }));
}

void Water::Stopped() {
    SetSteam(false);
    KillMoves();
}

void Water::PutInCasset() {
    isPickUp = true;
    // Kills the cassette's move alone; the surface carries on and its completion callback still
    // runs.
    if (eng::Transform* casset = Casset()) eng::Tweens::Kill(casset);
}

ENG_REFLECT(Water, StateBase) {
    ENG_FIELD(startPos);
    ENG_FIELD(endPos);
    ENG_FIELD(pickupCasset);
    ENG_FIELD(isPickUp);
    ENG_FIELD(OnEmpty);
    ENG_FIELD(OnFull);
    ENG_FIELD(OnFullIsCassetPut);
    ENG_FIELD(progressSpeed);
    ENG_FIELD(_renderer);
    ENG_FIELD(IceMaterial);
    ENG_FIELD(WaterMaterial);
    ENG_FIELD(steam);
    ENG_METHOD(PutInCasset);
}

} // namespace game
