#pragma once
// Camera: a perspective view of the world, drawn by the RenderModule every
// frame (enabled cameras, lowest depth first) into the screen or into its
// target render texture. A disabled camera draws only when Render() is called.
//
// Conventions: world-to-camera space looks down -z (the matrix mirrors z);
// projections map to OpenGL clip space. Screen points are pixels from the
// bottom left of the camera's target; their z is the distance in front of
// the camera in world units. Viewport points run from 0 to 1 across it.

#include <array>
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Ref.h"

#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTexture.h"

namespace eng {

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

class Camera : public Component {
    ENG_TYPE(Camera)
public:
    // Designer fields
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Drawing order: lower depth draws first.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    // Layers this camera draws (bit per layer).
    int cullingMask = -1;
    // Draw into this texture instead of the screen.
    Ref<RenderTexture> targetTexture;
    // Part of the target drawn into, in fractions of it (set from code).
    Rect rect{0, 0, 1, 1};
    // Limits drawing and clearing to these target pixels, the projection unchanged: what lies outside
    // keeps its old pixels and renderers wholly outside are culled. Width or height 0 (the default):
    // the whole viewport (set from code).
    Rect scissorRect{0, 0, 0, 0};

    void OnEnable() override;
    void OnDisable() override;

    // Finding
    // The first enabled camera tagged "MainCamera" in the current world, or nullptr.
    static Camera* Main();

    // Hooks
    // Raised just before this camera draws (each frame and on Render()); portals draw their views here.
    Event<Camera&> OnPreRender;
    // Raised right after this camera has drawn.
    Event<Camera&> OnPostRender;

    // Drawing
    // Draws this camera now, enabled or not (culling and hooks run headless too).
    void Render();

    // Matrices
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const { return glm::inverse(WorldToCameraMatrix()); }
    // The projection: the one set by SetProjectionMatrix, else the perspective of the fields.
    Matrix4x4 GetProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m);
    // Goes back to the perspective of the fields.
    void ResetProjectionMatrix() { _customProjection = false; }
    bool HasCustomProjection() const { return _customProjection; }
    // The current projection with its near plane replaced by `clipPlane` (camera space, ax+by+cz+d
    // with the visible side positive), so nothing between the camera and the plane is drawn.
    Matrix4x4 CalculateObliqueMatrix(const Vector4& clipPlane) const;

    // Target size
    // Width / height of the viewport.
    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    // The viewport in target pixels.
    Rect PixelRect() const;
    // The pixels a draw touches: the viewport cut down to scissorRect (zero size when they do not meet).
    Rect DrawRect() const;

    // Points and rays
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // z is the distance in front of the camera at which the point lies.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // A ray from the near plane through a screen point.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Culling
    // The planes (visible side positive) of what this camera draws: its frustum cut down to DrawRect.
    std::array<Vector4, 6> CullingPlanes() const;
    // Whether a world box lies at least partly inside such planes (the test renderers are culled by).
    static bool Overlaps(const std::array<Vector4, 6>& planes, const Bounds& box);
    // Whether a world box lies at least partly in what this camera draws (layers aside).
    bool InView(const Bounds& box) const { return DrawsSomething() && Overlaps(CullingPlanes(), box); }
    bool DrawsSomething() const { return !DrawRect().IsEmpty(); }

    // Whether a layer is drawn by this camera.
    bool SeesLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((unsigned(cullingMask) >> layer) & 1u);
    }

private:
    friend class RenderModule;
    // Target size in pixels: the texture's, else the screen's.
    int TargetWidth() const;
    int TargetHeight() const;

    Matrix4x4 _projection{1.0f};
    bool _customProjection = false;
    bool _rendering = false;
    size_t _registryIndex = size_t(-1);
    uint64_t _enableOrder = 0;
};

} // namespace eng
