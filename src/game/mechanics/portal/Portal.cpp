/*
 * Runs one side of a portal pair: drawing, sending travellers through, and switching by scale.
 * Start remembers the pose, joins the level camera if there is one, and begins a routine that
 * draws after each frame only when no such camera does. Trigger events set the traveller that
 * Update watches for crossing the plane. The switching operations work through delayed tweens
 * whose callbacks change _canRender and raise the events, so their effects arrive later than the
 * calls.
 */
#include "game/mechanics/portal/Portal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/mechanics/portal/PortalExtensions.h"
#include "game/mechanics/portal/PortalRenderer.h"
#include "game/mechanics/portal/Teleporter.h"
#include "game/player/CameraMoveController.h"

namespace game {

namespace {
constexpr float kResizeSeconds = 0.5f;
constexpr float kReLocateSeconds = 1.5f;
} // namespace

// ---- lifecycle ----

void Portal::Start() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    // When this is off, the pose entered by the designer stays the one EnablePortal returns to.
    if (isSetPosOnStart) SetPos(GetTransform());
    _mainCamera = eng::Camera::Main();
    // Needs _mainCamera set just before, since the search for the rig starts from that camera.
    JoinLevelCamera();
    // Gives the surface a first picture whatever _canRender says.
    Render(_mainCamera.Get());
    // Started even while _canRender is false, so that switching it on later takes effect at the
    // end of a frame without a restart.
    StartCoroutine(RenderAfterFrames());
}

std::vector<eng::DataIssue> Portal::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!_other)
        issues.push_back({"_other", "set it to the partner portal whose side this one shows and leads to"});
    else if (_other.Get() == this)
        issues.push_back(
            {"_other", "a portal cannot be its own partner; set it to the other portal of the pair"});
    if (!_renderer) issues.push_back({"_renderer", "set it to the PortalRenderer on this portal's surface"});
    eng::CheckEntries(_wallColliders, "_wallColliders", "a collider of the wall the portal stands in",
                      issues);
    return issues;
}

void Portal::OnDestroy() {
    // Takes the portal off the rig's list, which would otherwise still name a destroyed portal.
    if (CameraMoveController* rig = _levelCamera.Get()) rig->RemovePortal(this);
}

void Portal::JoinLevelCamera() {
    CameraMoveController* rig = nullptr;
    // The rig above the main camera is preferred; the search of the whole world is only the
    // fallback.
    if (eng::Camera* main = _mainCamera.Get()) rig = main->GetComponentInParent<CameraMoveController>(true);
    if (!rig) rig = GetGameObject()->GetWorld()->FindObjectOfType<CameraMoveController>();
    if (!rig) return; // no level camera: the portal draws itself after each frame
    rig->AddPortal(this);
    _levelCamera = rig;
}

// ---- travellers ----

void Portal::OnTriggerEnter(eng::Collider* other) {
    Teleporter* traveller = other ? other->GetComponent<Teleporter>() : nullptr;
    if (!traveller) return;
    _enteredObject = traveller;
    // The traveller gets the wall colliders along with both portals, and the same list is handed
    // back to it on exit.
    traveller->EnterPortal(this, _other.Get(), _wallColliders);
}

void Portal::OnTriggerExit(eng::Collider* other) {
    if (Teleporter* traveller = other ? other->GetComponent<Teleporter>() : nullptr)
        traveller->ExitPortal(_wallColliders);
    _enteredObject = nullptr;
}

void Portal::Update() {
    Teleporter* traveller = _enteredObject.Get();
    if (!traveller) return;
    if (!IsOpen()) return; // shrunk to nothing: no frame to pass, the traveller waits
    const eng::Vector3 local =
        GetTransform()->InverseTransformPoint(traveller->GetTransform()->GetPosition());
    // The approach side is negative local z: a traveller at -0.2 is still waiting, one at 0.1 has
    // crossed the plane and goes through.
    if (local.z <= 0.0f) return;
    traveller->Teleport();
    // It is through: until its trigger exit arrives, its new place must not send it back.
    _enteredObject = nullptr;
}

bool Portal::IsOpen() const {
    const Portal* other = _other.Get();
    return other && PortalExtensions::BothOpen(GetTransform(), other->GetTransform());
}

// ---- drawing ----

void Portal::Render(eng::Camera* camera) {
    PortalRenderer* renderer = _renderer.Get();
    Portal* other = _other.Get();
    // The level camera arrives here too, through RenderView, so a disabled portal may stay listed
    // and still draw nothing.
    if (!renderer || !other || !camera || !IsActiveAndEnabled()) return;
    renderer->Render(camera, other->GetTransform());
}

eng::Routine Portal::RenderAfterFrames() {
    for (;;) {
        co_await eng::WaitForEndOfFrame();
        // A listed portal is drawn again by the level camera before its next frame, over this picture
        // before anyone sees it: only a portal that no level camera draws needs drawing here.
        if (_canRender && !_levelCamera) Render(_mainCamera.Get());
    }
}

// ---- switching ----

void Portal::SetPos(eng::Transform* pose) {
    if (!pose) return;
    // The numbers are copied, so later moves of pose do not matter. They are relative to pose's
    // parent but are applied under this portal's own parent.
    _pos = pose->GetLocalPosition();
    _scale = pose->GetLocalScale();
    _rotate = pose->GetLocalEulerAngles();
}

void Portal::OffPortal() {
    // The handle is kept so that EnablePortal can finish this tween early.
    _shrinking = eng::Tweens::Scale(GetTransform(), 0.0f, kResizeSeconds)
                     .SetDelay(_delay)
                     .OnComplete(eng::WeakCallback(this, [](Portal& self) {
                         // Rendering goes on through the delay and the shrinking and stops only
                         // here, before listeners hear of it.
                         self._canRender = false;
                         self.OnDisablePortal.Invoke();
                     }));
}

void Portal::EnablePortal(bool isRender) {
    // A shrinking still under way ends first, so that its end cannot switch the portal off again.
    if (_shrinking.IsActive()) _shrinking.Complete();
    // Has to follow Complete, whose end callback sets _canRender to false and would overwrite the
    // requested value.
    _canRender = isRender;
    eng::Transform* t = GetTransform();
    eng::Tweens::Scale(t, _scale, kResizeSeconds)
        .SetDelay(_delay)
        .OnComplete(eng::WeakCallback(this, [](Portal& self) { self.OnEnablePortal.Invoke(); }));
    // The move and the turn take 0 seconds and have no delay, while the growth still waits out
    // _delay; a portal that has shrunk away therefore changes place unseen.
    eng::Tweens::LocalMove(t, _pos, 0.0f);
    eng::Tweens::LocalRotate(t, _rotate, 0.0f);
}

// With the default _delay of 1 s: shrinking runs from 1 to 1.5 s, EnablePortal is called at 1.5 s,
// growth starts at 2.5 s and OnEnablePortal follows at 3 s. With a longer _delay the shrinking is
// unfinished at 1.5 s and EnablePortal completes it.
void Portal::ReLocate(bool isRender) {
    OffPortal();
    eng::Tweens::DelayedCall(
        kReLocateSeconds, eng::WeakCallback(this, [isRender](Portal& self) { self.EnablePortal(isRender); }));
}

ENG_REFLECT(Portal, eng::Component) {
    ENG_FIELD(OnEnablePortal);
    ENG_FIELD(OnDisablePortal);
    ENG_FIELD(_other);
    ENG_FIELD(_wallColliders);
    ENG_FIELD(_renderer);
    ENG_FIELD(_canRender);
    ENG_FIELD(_pos);
    ENG_FIELD(_scale);
    ENG_FIELD(_rotate);
    ENG_FIELD(_delay);
    ENG_FIELD(isSetPosOnStart);
    ENG_METHOD(SetPos);
    ENG_METHOD(OffPortal);
    ENG_METHOD(EnablePortal);
    ENG_METHOD(ReLocate);
    // Under this name the setter is bound, whereas CanRender in C++ is the getter.
    ENG_METHOD_AS("CanRender", &Portal::SetCanRender);
}

} // namespace game
