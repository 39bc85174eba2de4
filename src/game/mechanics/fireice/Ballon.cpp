/*
 * Moves a balloon between two local positions and fades its skin as heat and cold come and go,
 * while Update counts down the cold time. Each reaction kills the transform's running tweens
 * first, so an old move cannot pull against a new one. The two reactions with heat in them refill
 * _frostTime, cold alone drains it, and a pause keeps what is left. When it runs out, Breaking
 * sinks the balloon and Burst follows as the completion of that move.
 */
#include "game/mechanics/fireice/Ballon.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Renderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/level/Pickup.h"

namespace game {

namespace {
// Its return time scale is this less the cold time left.
constexpr float ReturnTimeScaleBase = 3.8f;
} // namespace

void Ballon::Start() {
    startPos = GetTransform()->GetLocalPosition();
    _renderer = GetComponentInChildren<eng::Renderer>(true);
    // A fresh balloon has all its cold time left: at 0 it would burst in its first frame.
    _frostTime = startFrostTime;
    BecomeSolid();
    eng::ReportDataIssues(*this);
}

std::vector<eng::DataIssue> Ballon::CheckData() const {
    std::vector<eng::DataIssue> issues;
    // Keeps the time scale in Stopped above zero, since the cold left starts at startFrostTime and
    // only falls from there. The negated comparison also reports a NaN.
    if (!(startFrostTime < ReturnTimeScaleBase))
        issues.push_back({"startFrostTime",
                          "set it below 3.8 s (its return move's time scale is 3.8 less the cold left)"});
    if (!(startFrostTime > 0.0f))
        issues.push_back({"startFrostTime", "set it above 0 s, the cold that bursts it"});
    if (!GetComponentInChildren<eng::Renderer>(true))
        issues.push_back({"", "give the balloon a renderer (its skin fades with the heat)"});
    return issues;
}

void Ballon::Update() {
    if (isFrost && !isFire) _frostTime -= eng::Time::deltaTime();
    if (_frostTime <= 0.0f) Breaking();
}

eng::Material* Ballon::Skin() const {
    eng::Renderer* r = _renderer.Get();
    return r ? r->GetMaterial() : nullptr;
}

void Ballon::KillSkinTweens() {
    if (eng::Material* skin = Skin()) eng::Tweens::Kill(skin);
}

void Ballon::OnlyFire() {
    eng::Tweens::Kill(GetTransform());
    KillSkinTweens();
    _frostTime = startFrostTime;
    if (eng::Material* skin = Skin()) eng::Tweens::MaterialFade(skin, 0.5f, 1.0f).SetEase(eng::Ease::Linear);
    LevelMove(GetTransform(), endPos, progressSpeed);
}

void Ballon::OnlyFrost() {
    eng::Tweens::Kill(GetTransform());
    KillSkinTweens();
    // The skin takes the whole cold time to turn opaque, so after a refill it is solid again just
    // as the cold runs out.
    if (eng::Material* skin = Skin())
        eng::Tweens::MaterialFade(skin, 1.0f, startFrostTime).SetEase(eng::Ease::Linear);
    eng::Tween back = LevelMove(GetTransform(), startPos, progressSpeed);
    // The return speeds up to 1.35 times its pace over 1 s. SetTarget ties this ramp to the
    // transform, so the Kill calls on the transform end it together with the move.
    eng::Tweens::TimeScale(back, 1.35f, 1.0f).SetEase(eng::Ease::Linear).SetTarget(GetTransform());
}

void Ballon::FireAndFrost() {
    KillSkinTweens();
    if (eng::Material* skin = Skin()) eng::Tweens::MaterialFade(skin, 0.5f, 1.0f).SetEase(eng::Ease::Linear);
    _frostTime = startFrostTime;
    eng::Tweens::Kill(GetTransform());
}

void Ballon::Stopped() {
    eng::Tweens::Kill(GetTransform());
    if (isFire && isFrost) return; // both still on: it stays as it is
    if (isFire) return Heat();
    if (isFrost) return Frost();
    KillSkinTweens();
    eng::Transform* t = GetTransform();
    // progressSpeed multiplies the time, so a larger value is slower. At distance 2 and
    // progressSpeed 1 this gives 10 s; with 2.8 s of cold left the scale below is 1, with 0.8 s
    // left it is 3 and the move takes about 3.3 s.
    const float seconds = eng::Vec3::Distance(t->GetLocalPosition(), startPos) * progressSpeed * 5.0f;
    eng::Tweens::LocalMove(t, startPos, seconds)
        .SetEase(eng::Ease::Linear)
        .SetTimeScale(ReturnTimeScaleBase - _frostTime);
}

void Ballon::Breaking() {
    eng::Tweens::Kill(GetTransform());
    LevelMove(GetTransform(), startPos, progressSpeed / 7.0f)
        .OnComplete(eng::WeakCallback(this, &Ballon::Burst));
}

void Ballon::Burst() {
    eng::Transform* t = GetTransform();
    eng::Transform* parent = t->GetParent();
    if (eng::GameObject* effect = breakingObj.Get()) {
        eng::GameObject* copy = eng::Instantiate(effect, t->GetPosition(), eng::Quat::identity, parent);
        copy->SetActive(true);
    }
    // The cassette and holders must leave before the balloon is switched off, or they would vanish
    // with it as its children.
    if (Pickup* pickup = pickupCasset.Get()) pickup->GetTransform()->SetParent(parent, true);
    for (const auto& holder : holders)
        if (holder) holder->GetTransform()->SetParent(parent, true);
    OnBreak.Invoke();
    GetGameObject()->SetActive(false);
}

ENG_REFLECT(Ballon, StateBase) {
    ENG_FIELD(startPos);
    ENG_FIELD(endPos);
    ENG_FIELD(pickupCasset);
    ENG_FIELD(holders);
    ENG_FIELD(breakingObj);
    ENG_FIELD(OnBreak);
    ENG_FIELD(progressSpeed);
    ENG_FIELD(startFrostTime);
    ENG_METHOD(Breaking);
}

} // namespace game
