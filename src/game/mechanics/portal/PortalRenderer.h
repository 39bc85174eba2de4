#pragma once
// PortalRenderer: draws a portal's view onto its surface. A camera of its own
// stands where the level camera would stand had it looked out of the partner
// portal, and draws into a screen-sized texture that the surface's
// "Portal/Surface" material samples at each pixel's screen position. Nested
// views are drawn deepest first: the deepest sees the portal surfaces plain
// (_DrawingFlag 0), each shallower one the texture of the view before.
// Nothing between that camera and the partner is drawn (an oblique near plane
// through the partner), and nothing at all while no camera sees the surface
// or a portal of the pair is shrunk to nothing.
//
// The surface samples where it lies on the screen, so the first view only
// needs the pixels under the surface's footprint on the level camera's
// screen, and each nested view those under the surface as the view above it
// draws it (within that view's own pixels); a surface off that screen draws
// none, and the views below one that does not take the surface in are left
// out. The texture follows the screen's size.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTexture.h"

namespace eng {
class Camera;
class Material;
class Renderer;
class Transform;
} // namespace eng

namespace game {

class PortalRenderer : public eng::Component {
    ENG_TYPE(PortalRenderer)
public:
    // Designer data
    eng::Color _outlineColor{1, 1, 1, 1};
    eng::Ref<eng::Renderer> _outline;    // the rim, coloured _outlineColor
    eng::Ref<eng::Camera> _portalCamera; // drawn by hand only (switched off when created)
    int32_t _renderIterations = 3;       // nested views drawn
    eng::Vector3 cameraPos{0, 0, 0};     // world offset added to the main camera's position

    // Lifecycle
    void Awake() override;
    // A renderer on the surface, the portal camera set and not on the surface, one view or more.
    std::vector<eng::DataIssue> CheckData() const override;

    // Drawing
    eng::Camera* PortalCamera() const { return _portalCamera.Get(); }
    // Draws the view through this portal for `mainCamera`, looking out of `otherPortal`.
    void Render(eng::Camera* mainCamera, eng::Transform* otherPortal);

    // Queries
    eng::RenderTexture* Texture() const { return _rTexture.get(); }
    eng::Material* SurfaceMaterial() const;
    // The portal the surface belongs to: its Portal's transform (this object's or a parent's), else its own.
    eng::Transform* Frame() const;
    // The surface's pixels on that camera's screen: none when it lies wholly off the screen or behind the
    // camera, the whole screen when it reaches behind the camera.
    eng::Rect Footprint(const eng::Camera& camera) const;

private:
    // Fills _viewRects with the pixels each nested view can show on the picture, shallowest first, and
    // returns how many views that is (0 to _renderIterations).
    int PlanViews(eng::Camera& mainCamera, const eng::Transform& otherPortal);
    // Puts the portal camera at view k: the main camera mirrored k + 1 times, near plane on the partner.
    void PlaceView(int k, eng::Camera& mainCamera, const eng::Transform& otherPortal);
    void SetObliqueProjection(eng::Camera& mainCamera, const eng::Transform& otherPortal);
    void FollowScreenSize();

    eng::Ref<eng::Material> _material;
    eng::Ref<eng::Renderer> _renderer;
    std::unique_ptr<eng::RenderTexture> _rTexture;
    std::vector<eng::Rect> _viewRects;
    eng::DataVerdict _data;
};

} // namespace game
