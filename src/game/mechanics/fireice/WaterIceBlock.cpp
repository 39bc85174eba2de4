/*
 * Steers a basin from its flags each frame, calling the reactions directly from Update as well as
 * receiving them through the phases. Moves are killed and restarted every frame over the remaining
 * distance, which keeps the pace steady. The completion callbacks carry the later steps: ice
 * growth and OnFull after rising, the return to solid after draining.
 */
#include "game/mechanics/fireice/WaterIceBlock.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace game {

void WaterIceBlock::Start() {
    BecomeSolid();
    if (eng::Animator* anim = _animIce.Get()) {
        // A 3 second clip at 30 frames per second starts at 3 / 30 * 10 = 1.0 normalized; a zero
        // frame rate would divide by zero, so it starts at 0.
        if (const eng::AnimationClip* c = clip.Get())
            anim->Play(c->GetName(), 0, c->frameRate > 0.0f ? c->length / c->frameRate * 10.0f : 0.0f);
        // The animator's own rate, separate from the "Speed" parameter that the reactions set to
        // 1, 0 or -1.
        anim->speed = 0.5f;
        SetSpeed(anim, 0.0f);
    }
    eng::ReportDataIssues(*this);
}

std::vector<eng::DataIssue> WaterIceBlock::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_animIce) issues.push_back({"_animIce", "set it to the animator of the ice model"});
    if (!clip) issues.push_back({"clip", "set it to the ice model's clip"});
    if (!_renderer) issues.push_back({"_renderer", "set it to the renderer of the basin's water"});
    return issues;
}

// Cold wins over heat: with both flags on and water present the basin freezes, and without water
// the ice is merely held.
void WaterIceBlock::Update() {
    if (isFrost && _haveWater) return OnlyFrost();
    if (isFrost) return SetSpeed(_animIce.Get(), 0.0f);
    if (isFire) return OnlyFire();
    SetSpeed(_animIce.Get(), 0.0f);
}

void WaterIceBlock::SetMaterial(eng::Material* material) {
    if (_renderer && material) _renderer->SetSharedMaterial(material);
}

void WaterIceBlock::OnlyFrost() {
    SetMaterial(IceMaterial.Get());
    eng::Tweens::Kill(GetTransform());
    if (GetTransform()->GetLocalPosition() != endPos) _fullRaised = false; // a new arrival is coming
    LevelMove(GetTransform(), endPos, float(progressSpeed))
        .OnComplete(eng::WeakCallback(this, &WaterIceBlock::FrostArrived));
}

void WaterIceBlock::FrostArrived() {
    if (_haveWater) SetSpeed(_animIce.Get(), isFullIce ? 0.0f : 1.0f);
    // The latch is set only when the event is really raised. If the door opens after the surface
    // has arrived, the next frame's zero-length move comes back here and raises OnFull then.
    if (isHaveIce || !isDoorOpen || _fullRaised) return;
    _fullRaised = true;
    OnFull.Invoke();
}

void WaterIceBlock::OnlyFire() {
    eng::Tweens::Kill(GetTransform());
    SetSpeed(_animIce.Get(), -1.0f);
    // While the ice model is there, heat only plays it back; the water keeps its level and
    // material.
    if (isHaveIce) return;
    SetMaterial(WaterMaterial.Get());
    LevelMove(GetTransform(), startPos, float(progressSpeed))
        .OnComplete(eng::WeakCallback(this, [](WaterIceBlock& self) {
            self.BecomeSolid();
            self.isFullIce = false;
        }));
}

void WaterIceBlock::FireAndFrost() { Stopped(); }

void WaterIceBlock::Stopped() {
    eng::Tweens::Kill(GetTransform());
    // Fire that is still on keeps the ice shrinking after the cold stops.
    SetSpeed(_animIce.Get(), isFire ? -1.0f : 0.0f);
}

ENG_REFLECT(WaterIceBlock, StateBase) {
    ENG_FIELD(startPos);
    ENG_FIELD(endPos);
    ENG_FIELD(_animIce);
    ENG_FIELD(clip);
    ENG_FIELD(OnFull);
    ENG_FIELD(isDoorOpen);
    ENG_FIELD(isHaveIce);
    ENG_FIELD(_haveWater);
    ENG_FIELD(progressSpeed);
    ENG_FIELD(_renderer);
    ENG_FIELD(IceMaterial);
    ENG_FIELD(WaterMaterial);
    ENG_FIELD(isFullIce);
    ENG_METHOD(DoorOpened);
    ENG_METHOD(SetWater);
}

} // namespace game
