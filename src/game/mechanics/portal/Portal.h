#pragma once
// Portal: one of a linked pair of see-through portals. Its surface shows what
// the level camera would see looking out of the partner (PortalRenderer), and
// a traveller (Teleporter) that passes its plane comes out of the partner,
// passing through the wall the portal stands in. A portal is switched off by
// shrinking it away and comes back at a remembered pose.
//
// The room's prefab cannot name the level scene's camera, so a portal joins
// the level camera's list when it starts (that camera draws every listed
// portal's view before each frame) and leaves it when destroyed.
//
// Shrunk to nothing (scale 0) a portal has no frame to pass: it sends no
// traveller through and shows no view until it grows again.
//
// States: shown (full scale) -> off (scale 0, not rendering) -> shown;
// ReLocate passes through off for 1.5 s.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/player/IPortalView.h"

namespace eng {
class Camera;
class Collider;
class Transform;
} // namespace eng

namespace game {

class CameraMoveController;
class PortalRenderer;
class Teleporter;

class Portal : public eng::Component, public IPortalView {
    ENG_TYPE(Portal)
public:
    // Designer data
    eng::EventList<> OnEnablePortal;
    eng::EventList<> OnDisablePortal;
    eng::Ref<Portal> _other;                             // the partner
    std::vector<eng::Ref<eng::Collider>> _wallColliders; // the wall travellers pass while inside
    eng::Ref<PortalRenderer> _renderer;                  // draws this portal's view
    bool _canRender = false;                             // draw again after every frame
    eng::Vector3 _pos{0, 0, 0};                          // remembered local position
    eng::Vector3 _scale{1, 1, 1};                        // remembered local scale
    eng::Vector3 _rotate{0, 0, 0};                       // remembered local Euler angles
    float _delay = 1.0f;                                 // seconds before it shrinks or grows
    bool isSetPosOnStart = true;                         // remember its own pose when it starts

    // Lifecycle
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    // A partner that is not itself, its renderer, and no empty wall entry.
    std::vector<eng::DataIssue> CheckData() const override;

    // Drawing
    bool CanRender() const { return _canRender; }
    void SetCanRender(bool value) { _canRender = value; }
    // Draws this portal's view for that camera, looking out of the partner.
    void Render(eng::Camera* camera);
    void RenderView(eng::Camera& camera) override { Render(&camera); }

    // Switching
    // Remembers that transform's local position, scale and Euler angles.
    void SetPos(eng::Transform* pose);
    // After _delay seconds shrinks to nothing in 0.5 s; then stops rendering and raises OnDisablePortal.
    void OffPortal();
    // Moves to the remembered pose at once, grows back after _delay seconds in 0.5 s, then raises
    // OnEnablePortal. A shrinking still under way is finished first.
    void EnablePortal(bool isRender);
    // Off, then after 1.5 s back at the remembered pose.
    void ReLocate(bool isRender);

    // Queries
    // Both this portal and its partner have a frame to pass (neither is shrunk to nothing).
    bool IsOpen() const;
    Teleporter* EnteredObject() const { return _enteredObject.Get(); }
    CameraMoveController* LevelCamera() const { return _levelCamera.Get(); }

private:
    void JoinLevelCamera();
    eng::Routine RenderAfterFrames();

    eng::Ref<Teleporter> _enteredObject;
    eng::Ref<eng::Camera> _mainCamera;
    eng::Ref<CameraMoveController> _levelCamera;
    eng::Tween _shrinking;
    eng::DataVerdict _data;
};

} // namespace game
