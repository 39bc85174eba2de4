/*
 * Runs the catching window as a flag and a countdown. Magnetize sets both, Update closes the
 * window when the time runs out, and OnTriggerStay closes it on the first contact and hands a prop
 * to Pull. Whichever comes first clears isMagnetize, which makes the other return at once.
 */
#include "game/mechanics/magnets/MagnetObject.h"

#include "engine/core/Time.h"
#include "engine/core/WeakCallback.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "game/mechanics/actions/ActionObject.h"

namespace game {

std::vector<eng::DataIssue> MagnetObject::CheckData() const {
    if (!magnetizedTransform)
        return {{"magnetizedTransform", "set it to the place caught props are pulled to"}};
    return {};
}

void MagnetObject::Magnetize() {
    ShowElectro(true);
    isMagnetize = true;
    // The time is refilled, not added: a call with 0.2 s left of a 0.5 s window gives 0.5 s, not
    // 0.7 s.
    timeMagnetiz = startTimeMagnetiz;
}

void MagnetObject::Update() {
    if (!isMagnetize) return;
    timeMagnetiz -= eng::Time::deltaTime();
    if (timeMagnetiz > 0.0f) return;
    ShowElectro(false);
    isMagnetize = false;
}

void MagnetObject::OnTriggerStay(eng::Collider* other) {
    if (!isMagnetize || !other) return;
    isMagnetize = false; // one catch per window, whatever stays inside
    ShowElectro(false);
    if (auto* prop = other->GetGameObject()->GetComponent<ActionObject>()) Pull(*prop);
}

void MagnetObject::Pull(ActionObject& prop) {
    eng::Transform* place = magnetizedTransform.Get();
    if (!place) return; // nowhere to pull to
    eng::Transform* t = prop.GetTransform();
    t->SetParent(place, true);
    // Completion hangs on the move alone; the turn below takes the same time and reports nothing.
    eng::Tweens::LocalMove(t, place->GetLocalPosition(), speed)
        .OnComplete(eng::WeakCallback(&prop, &ActionObject::ProgressComplete));
    eng::Tweens::LocalRotate(t, place->GetEulerAngles(), speed, eng::RotateMode::Fast);
}

void MagnetObject::ShowElectro(bool shown) {
    if (eng::GameObject* go = electro.Get()) go->SetActive(shown);
}

ENG_REFLECT(MagnetObject, eng::Component) {
    ENG_FIELD(magnetizedTransform);
    ENG_FIELD(speed);
    ENG_FIELD(startTimeMagnetiz);
    ENG_FIELD(electro);
    ENG_METHOD(Magnetize);
}

} // namespace game
