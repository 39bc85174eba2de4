#pragma once
// CameraMoveController: the level camera rig. It follows the centre of its
// targets (the hands, plus what a room adds for a while), by moving towards
// it or by turning to look at it, and narrows the field of view as the
// targets spread. A concentration turns the rig back to rest and holds it
// while no target is listed. Before the camera draws, the room's portals
// draw their views.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "game/player/IPortalView.h"

namespace eng {
class Camera;
}

namespace game {

class CameraMoveController : public eng::Component {
    ENG_TYPE(CameraMoveController)
public:
    enum class CatchMode : int32_t { Move = 0, Rotate = 1 };
    enum class UpdateMode : int32_t { Fixed = 0, Late = 1 };

    // Designer data
    CatchMode catchMode = CatchMode::Move;
    UpdateMode updateMode = UpdateMode::Fixed;
    std::vector<eng::Ref<eng::Transform>> targets;
    eng::Vector3 offset{0, 0, 0};
    bool useClamp = false;
    eng::Vector3 minClamp{0, 0, 0}; // position bounds (move) or angle bounds in degrees (rotate)
    eng::Vector3 maxClamp{0, 0, 0};
    float smoothTime = 0.5f; // seconds (move); scales the turning speed (rotate)
    float zoomSpeed = 1.0f;
    float minZoom = 40.0f;     // field of view with the targets together
    float maxZoom = 10.0f;     // field of view with the targets zoomLimiter or more apart
    float zoomLimiter = 50.0f; // spread at which maxZoom is reached
    bool useX = false;
    bool useY = false;
    bool useZ = false;

    // Lifecycle
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // A camera on the rig or below it; smoothTime not below 0.
    std::vector<eng::DataIssue> CheckData() const override;

    // Targets
    void AddTarget(eng::Transform* target);
    // Adds a target that is removed again (its first occurrence) after removeDelay seconds of game time.
    void AddTarget(eng::Transform* target, float removeDelay);
    void RemoveTarget(eng::Transform* target);
    void ClearTargets() { targets.clear(); }

    // Holds still at rest after `delay` seconds while no target is listed.
    void Concentration(float delay);

    // Portals
    // A portal of the room joins the list on its own: a room cannot name the level scene's camera.
    void AddPortal(IPortalView* portal);
    void RemovePortal(IPortalView* portal);
    const std::vector<eng::Ref<IPortalView>>& Portals() const { return _portals; }

    // Queries
    eng::Camera* GetCamera() const { return _cam.Get(); }
    bool IsPaused() const { return _pause; }
    // Centre and spread of the live targets (false when there is none).
    bool TargetsCentre(eng::Vector3& centre, float& spread) const;
    // Field of view the zoom heads for at this spread.
    float ZoomGoal(float spread) const;

private:
    void Step(float dt);
    void Follow(const eng::Vector3& centre, float dt);
    void FollowMove(const eng::Vector3& centre, float dt);
    void FollowRotate(const eng::Vector3& centre, float dt);
    void ZoomTowards(float goal, float dt);
    eng::Quaternion ClampRotation(eng::Quaternion q) const;
    eng::Routine RemoveLater(eng::Ref<eng::Transform> target, float delay);
    eng::Routine ConcentrationRoutine(float delay);
    void RenderPortals(eng::Camera& camera);

    std::vector<eng::Ref<IPortalView>> _portals;
    eng::Vector3 _velocity{0, 0, 0};
    eng::Ref<eng::Camera> _cam;
    bool _pause = false;
    eng::Vector3 _newPosition{0, 0, 0};
    eng::Quaternion _lookTarget{1, 0, 0, 0};
    // What the last turn was worked out from. The same again gives the same turn, which the rig already
    // has (its rotation is one of them), so a settled rig is not turned again.
    struct TurnInputs {
        eng::Vector3 centre{0, 0, 0}, from{0, 0, 0};
        eng::Quaternion current{1, 0, 0, 0};
        eng::Vector3 minClamp{0, 0, 0}, maxClamp{0, 0, 0};
        float smoothTime = 0.0f;
        float dt = 0.0f; // 0 when the turn did not depend on it
        bool useX = false, useY = false, useZ = false;
        bool operator==(const TurnInputs&) const = default;
    };
    TurnInputs _lastTurn;
    bool _turned = false;
    eng::Event<eng::Camera&>::Token _preRenderToken = 0;
    eng::DataVerdict _data;
};

} // namespace game
