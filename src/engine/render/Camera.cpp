/*
 * Turns a camera's transform and fields into matrices, and uses those to convert points, build
 * rays and find what lies in view. Nothing is cached: each query works from the current transform,
 * fields and target size, so changes show at once. PixelRect feeds the aspect ratio and thus the
 * projection, while DrawRect narrows only the culling planes. Enabled cameras register with the
 * world's RenderModule, which does the drawing; without one, Render only raises the two hooks.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"

namespace eng {

ENG_REFLECT(Camera, Component) {
    ENG_FIELD(fieldOfView);
    ENG_FIELD(nearClipPlane);
    ENG_FIELD(farClipPlane);
    ENG_FIELD(depth);
    ENG_FIELD(clearFlags);
    ENG_FIELD(backgroundColor);
    ENG_FIELD(cullingMask);

    ENG_FIELD(targetTexture);
    ENG_METHOD(Render);
}

namespace {
float Sgn(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// Where a part of the viewport lies in normalised device coordinates.
void NdcSpan(const Rect& viewport, const Rect& part, Vector2& lo, Vector2& hi) {
    // Viewport from 100 with width 400, part from 200 to 300: the ends become -0.5 and 0. A
    // viewport without size gives -1 for both, avoiding a division by zero.
    auto ndc = [](float v, float from, float size) {
        return size > 0.0f ? (v - from) / size * 2.0f - 1.0f : -1.0f;
    };
    lo = {ndc(part.x, viewport.x, viewport.width), ndc(part.y, viewport.y, viewport.height)};
    hi = {ndc(part.xMax(), viewport.x, viewport.width), ndc(part.yMax(), viewport.y, viewport.height)};
}
} // namespace

void Camera::OnEnable() {
    if (auto* m = GetGameObject()->GetWorld()->GetModule<RenderModule>()) m->Add(this);
}

void Camera::OnDisable() {
    if (auto* m = GetGameObject()->GetWorld()->GetModule<RenderModule>()) m->Remove(this);
}

Camera* Camera::Main() {
    World* world = World::Current();
    if (!world) return nullptr;
    // The module's list is preferred; without a module the world is scanned, and the enabled state
    // must then be checked here.
    if (auto* m = world->GetModule<RenderModule>()) {
        for (Camera* c : m->Cameras())
            if (c->GetGameObject()->CompareTag("MainCamera")) return c;
        return nullptr;
    }
    for (Camera* c : world->FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled() && c->GetGameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::Render() {
    if (auto* m = GetGameObject()->GetWorld()->GetModule<RenderModule>()) {
        m->RenderCamera(*this);
        return;
    }
    OnPreRender.Raise(*this);
    OnPostRender.Raise(*this);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    // The transform's scale is left out, so a scaled parent does not stretch the view.
    Matrix4x4 pose = glm::translate(Matrix4x4(1.0f), t->GetPosition()) * glm::mat4_cast(t->GetRotation());
    return glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Matrix4x4 Camera::GetProjectionMatrix() const {
    // A custom matrix ignores later changes to the fields and target size until
    // ResetProjectionMatrix is called.
    if (_customProjection) return _projection;
    // Equal planes or a zero angle would divide by zero in the projection. With near and far both
    // 0, the planes used are 0.00001 and 0.00011.
    float nearPlane = std::max(nearClipPlane, 1e-5f);
    float farPlane = std::max(farClipPlane, nearPlane + 1e-4f);
    float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    return glm::perspective(fov * Mathf::Deg2Rad, Aspect(), nearPlane, farPlane);
}

void Camera::SetProjectionMatrix(const Matrix4x4& m) {
    _projection = m;
    _customProjection = true;
}

Matrix4x4 Camera::CalculateObliqueMatrix(const Vector4& clipPlane) const {
    Matrix4x4 p = GetProjectionMatrix();
    // The frustum corner opposite the plane, in camera space.
    Vector4 q = glm::inverse(p) * Vector4(Sgn(clipPlane.x), Sgn(clipPlane.y), 1.0f, 1.0f);
    float d = glm::dot(clipPlane, q);
    if (std::abs(d) < 1e-12f) return p; // a plane through the camera cannot be a near plane
    // q has clip w = 1, so scaling the plane to give 2 at q makes the new depth there 2 - 1 = 1:
    // that corner stays on the far plane.
    Vector4 c = clipPlane * (2.0f / d);
    // Replaces the z row (glm indexes the column first). The near plane is the z row plus the w
    // row, which now sums to exactly c.
    for (int col = 0; col < 4; ++col)
        p[col][2] = c[col] - p[col][3];
    return p;
}

std::array<Vector4, 6> Camera::CullingPlanes() const {
    const Matrix4x4 m = GetProjectionMatrix() * WorldToCameraMatrix();
    Vector2 lo, hi;
    NdcSpan(PixelRect(), DrawRect(), lo, hi);
    // Rows of the matrix: the dot product of r0 with a world point is its clip x, and r3 gives its
    // clip w.
    Vector4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    Vector4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    Vector4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    Vector4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // Each plane is a clip inequality, such as x >= lo.x * w for the left side. They are not
    // normalised, so use only the sign of a result, not its size as a distance.
    return {r0 - lo.x * r3, hi.x * r3 - r0, r1 - lo.y * r3, hi.y * r3 - r1, r3 + r2, r3 - r2};
}

bool Camera::Overlaps(const std::array<Vector4, 6>& planes, const Bounds& b) {
    for (const Vector4& p : planes) {
        Vector3 n(p);
        // The box's half-size along the plane normal. With normal (1, 0, 0), w 0 and centre x -2,
        // an extent of 1 gives -1 and is culled, while 3 gives 1 and stays. A box outside near a
        // frustum corner can still pass, so the test errs towards drawing.
        float reach = std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
        if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

int Camera::TargetWidth() const { return targetTexture ? targetTexture->Width() : Screen::Width(); }
int Camera::TargetHeight() const { return targetTexture ? targetTexture->Height() : Screen::Height(); }

Rect Camera::PixelRect() const {
    // Edges are clamped, not the size: x -0.25 with width 1 covers 0 to 0.75, which is 600 pixels
    // of an 800-pixel target.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    float w = float(TargetWidth()), h = float(TargetHeight());
    return Rect{x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

Rect Camera::DrawRect() const {
    Rect view = PixelRect();
    return scissorRect.IsEmpty() ? view : view.Intersection(scissorRect);
}

int Camera::PixelWidth() const { return int(std::lround(PixelRect().width)); }
int Camera::PixelHeight() const { return int(std::lround(PixelRect().height)); }

float Camera::Aspect() const {
    Rect r = PixelRect();
    // A viewport without area falls back to 1, keeping the projection finite.
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Matrix4x4 view = WorldToCameraMatrix();
    Vector4 cam = view * Vector4(world, 1.0f);
    Vector4 clip = GetProjectionMatrix() * cam;
    // Keeps a point level with the camera from dividing by zero. Negative w is kept, so check the
    // returned z before using x and y: it is negative behind the camera.
    float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -cam.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = PixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    Matrix4x4 inv = glm::inverse(GetProjectionMatrix() * WorldToCameraMatrix());
    // Depth -1 is the near plane and 1 the far plane; going through the inverse matrix makes this
    // work for custom projections too.
    auto unproject = [&](float ndcZ) {
        Vector4 p = inv * Vector4(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, ndcZ, 1.0f);
        return Vector3(p) / p.w;
    };
    Vector3 nearPoint = unproject(-1.0f);
    return Ray(nearPoint, unproject(1.0f) - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    Ray ray = ViewportPointToRay(v);
    // Walk the ray to the requested depth in front of the camera.
    Matrix4x4 view = WorldToCameraMatrix();
    float d0 = -(view * Vector4(ray.origin, 1.0f)).z;
    // Depth gained per unit of the ray; the 0 drops the camera's position. The ray starts on the
    // near plane, so for depth 10 from 0.3 at a rate of 0.5 it must run 9.7 / 0.5 = 19.4.
    float rate = -(view * Vector4(ray.direction, 0.0f)).z;
    if (std::abs(rate) < 1e-12f) return ray.origin;
    return ray.GetPoint((v.z - d0) / rate);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

} // namespace eng
