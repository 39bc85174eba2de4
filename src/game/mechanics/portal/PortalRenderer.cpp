/*
 * Draws the view through a portal into one texture shared by all nested views. Awake ties that
 * texture to the surface material and the portal camera; each Render then plans how many views
 * matter and which pixels each needs, and draws them from the deepest to the shallowest. Planning
 * and drawing both move the same camera, so its pose, projection and scissor rectangle hold only
 * until the next step sets them.
 */
#include "game/mechanics/portal/PortalRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/mechanics/portal/Portal.h"
#include "game/mechanics/portal/PortalExtensions.h"

namespace game {

namespace {
// Material switch: 0 shows the surface plain, 1 lets it sample the view texture.
constexpr const char* kDrawingFlag = "_DrawingFlag";
} // namespace

void PortalRenderer::Awake() {
    _renderer = GetComponent<eng::Renderer>();
    if (!_data.Usable(*this)) return; // bad designer data: the surface stays plain
    eng::Material* material = _renderer->GetMaterial();
    _material = material;
    // This component owns the texture; the material and the camera get plain pointers to it.
    _rTexture = std::make_unique<eng::RenderTexture>(eng::Screen::Width(), eng::Screen::Height(), 16,
                                                     GetGameObject()->GetName() + " view");
    material->SetMainTexture(_rTexture.get());
    eng::Camera* camera = _portalCamera.Get();
    camera->targetTexture = _rTexture.get();
    // It draws only when the portal asks, from the pose the portal gives it.
    camera->SetEnabled(false);
    if (eng::Renderer* rim = _outline.Get())
        if (eng::Material* rimMaterial = rim->GetMaterial()) rimMaterial->SetColor(_outlineColor);
    // Nothing has been drawn into the texture yet, so the surface starts plain.
    material->SetInt(kDrawingFlag, 0);
}

std::vector<eng::DataIssue> PortalRenderer::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!GetComponent<eng::Renderer>())
        issues.push_back(
            {"", "add the surface's MeshRenderer (with a Portal/Surface material) to this object"});
    if (!_portalCamera)
        issues.push_back({"_portalCamera", "set it to a camera of the portal's own that draws its view"});
    else if (_portalCamera->GetGameObject() == GetGameObject())
        issues.push_back(
            {"_portalCamera", "move the portal camera to an object of its own; the portal places it"});
    if (_renderIterations < 1)
        issues.push_back({"_renderIterations", "set it to 1 or more nested views (3 is usual)"});
    return issues;
}

eng::Material* PortalRenderer::SurfaceMaterial() const { return _material.Get(); }

eng::Transform* PortalRenderer::Frame() const {
    if (Portal* portal = GetComponentInParent<Portal>(true)) return portal->GetTransform();
    return GetTransform();
}

void PortalRenderer::Render(eng::Camera* mainCamera, eng::Transform* otherPortal) {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    eng::Renderer* surface = _renderer.Get();
    eng::Camera* camera = _portalCamera.Get();
    eng::Material* material = _material.Get();
    if (!mainCamera || !otherPortal || !surface || !camera || !material) return;
    if (!surface->IsVisible()) return; // no camera sees the surface
    // Without the reset below, a portal that closes would go on showing its last picture.
    if (!PortalExtensions::BothOpen(Frame(), otherPortal)) {
        // A portal shrunk to nothing leads nowhere: the surface shows its own colour.
        material->SetInt(kDrawingFlag, 0);
        return;
    }
    // Comes before the planning, so that the texture and the footprints, measured in screen
    // pixels, agree in size.
    FollowScreenSize();
    const int views = PlanViews(*mainCamera, *otherPortal);
    // The deepest view must not sample what the previous Render left in the texture. With no views
    // planned, the surface also stays plain.
    material->SetInt(kDrawingFlag, 0);
    // Three views are drawn in the order 2, 1, 0. Each samples the picture of the one before, then
    // replaces it within its own rectangle. The flag is left at 1 for the main camera's own
    // drawing.
    for (int k = views - 1; k >= 0; --k) {
        camera->scissorRect = _viewRects[size_t(k)];
        PlaceView(k, *mainCamera, *otherPortal);
        camera->Render();
        material->SetInt(kDrawingFlag, 1);
    }
}

int PortalRenderer::PlanViews(eng::Camera& mainCamera, const eng::Transform& otherPortal) {
    // The surface samples each view where it lies in the view above: view 0 needs the pixels under the
    // surface on the main camera's screen, view k + 1 those under the surface as view k draws it. Where
    // view k does not take the surface in, the deeper views change no pixel and are left out.
    _viewRects.clear();
    const eng::Bounds surface = _renderer->GetBounds();
    // An empty footprint on the main camera ends this at once with no views.
    for (eng::Rect need = Footprint(mainCamera); !need.IsEmpty();) {
        _viewRects.push_back(need);
        const int k = int(_viewRects.size()) - 1;
        // The last allowed view needs no look further down, so the camera is not placed for it.
        if (k + 1 >= _renderIterations) break;
        _portalCamera->scissorRect = need;
        // This really moves the portal camera, which is why Render places it again for each view.
        PlaceView(k, mainCamera, otherPortal);
        if (!_portalCamera->InView(surface)) break;
        // Each rectangle stays inside the one above: a need of x 100 to 500 and a footprint of 300
        // to 700 leave 300 to 500.
        need = need.Intersection(Footprint(*_portalCamera));
    }
    return int(_viewRects.size());
}

void PortalRenderer::PlaceView(int k, eng::Camera& mainCamera, const eng::Transform& otherPortal) {
    eng::Camera& camera = *_portalCamera;
    eng::Transform* t = camera.GetTransform();
    const eng::Transform* main = mainCamera.GetTransform();
    // Each call starts afresh from the main camera, so views can be placed in any order. The
    // offset is added in world space before the mirroring.
    t->SetPositionAndRotation(main->GetPosition() + cameraPos, main->GetRotation());
    const eng::Transform* frame = Frame();
    for (int i = 0; i <= k; ++i) {
        PortalExtensions::MirrorPosition(t, frame, &otherPortal);
        PortalExtensions::MirrorRotation(t, frame, &otherPortal);
    }
    // Must follow the moves above, as the plane is converted with the camera's final pose.
    SetObliqueProjection(mainCamera, otherPortal);
}

void PortalRenderer::SetObliqueProjection(eng::Camera& mainCamera, const eng::Transform& otherPortal) {
    eng::Camera& camera = *_portalCamera;
    eng::Vector3 n = -otherPortal.Forward();
    const float length = glm::length(n);
    n = length > 0.00001f ? n / length : eng::Vector3(0.0f);
    // A plane as (normal, d), zero for points on it. A partner at (0,0,5) facing (0,0,1) gives
    // (0,0,-1,5), which is zero at z = 5.
    const eng::Vector4 plane(n, -glm::dot(n, otherPortal.GetPosition()));
    // Planes transform by the inverse transpose of the matrix that transforms points.
    const eng::Vector4 inCamera = glm::transpose(glm::inverse(camera.WorldToCameraMatrix())) * plane;
    // Built from the main camera's projection, so both cameras place a pixel alike and the surface
    // can sample by screen position.
    camera.SetProjectionMatrix(mainCamera.CalculateObliqueMatrix(inCamera));
}

eng::Rect PortalRenderer::Footprint(const eng::Camera& camera) const {
    const eng::Rect screen{0.0f, 0.0f, float(eng::Screen::Width()), float(eng::Screen::Height())};
    const eng::Renderer* surface = _renderer.Get();
    if (!surface) return screen;
    const eng::Bounds b = surface->GetBounds();
    // Starts inside out, so the first corner in front of the camera sets both limits.
    eng::Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    int behind = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the index pick the signs: corner 5 (binary 101) is (+1, -1, +1).
        const eng::Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                (corner & 4) ? 1.0f : -1.0f);
        const eng::Vector3 p = camera.WorldToScreenPoint(b.center + sign * b.extents);
        // A corner behind the near plane has no usable screen position, so it is counted and kept
        // out of the limits.
        if (p.z <= camera.nearClipPlane) {
            ++behind;
            continue;
        }
        lo = glm::min(lo, eng::Vector2(p));
        hi = glm::max(hi, eng::Vector2(p));
    }
    if (behind == 8) return {};    // wholly behind the camera
    if (behind > 0) return screen; // reaches behind it: no bounds on the screen
    if (hi.x < screen.x || lo.x > screen.xMax() || hi.y < screen.y || lo.y > screen.yMax()) return {};
    // Whole pixels around it, on the screen.
    const float x0 = std::max(std::floor(lo.x) - 1.0f, 0.0f), y0 = std::max(std::floor(lo.y) - 1.0f, 0.0f);
    // The limits grow outward by a pixel beyond rounding: x from 10.4 to 20.2 becomes 9 to 22, a
    // width of 13, if the screen is wide enough.
    const float x1 = std::min(std::ceil(hi.x) + 1.0f, screen.xMax());
    const float y1 = std::min(std::ceil(hi.y) + 1.0f, screen.yMax());
    return eng::Rect{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

void PortalRenderer::FollowScreenSize() {
    // Resizes the same texture object, so the pointers handed out in Awake stay valid.
    if (_rTexture) _rTexture->Resize(eng::Screen::Width(), eng::Screen::Height());
}

ENG_REFLECT(PortalRenderer, eng::Component) {
    ENG_FIELD(_outlineColor);
    ENG_FIELD(_outline);
    ENG_FIELD(_portalCamera);
    ENG_FIELD(_renderIterations);
    ENG_FIELD(cameraPos);
}

} // namespace game
