/*
 * Turns a sprite into quads: a single quad normally, a trimmed quad for a linear fill, or a fan
 * around a centre for a radial one. PopulateMesh fits the rectangle to the sprite's aspect if
 * asked, picks the path, and afterwards sets the texture that the fill helpers leave empty.
 * Without a sprite the same shapes are drawn untextured in the draw colour.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {

ENG_REFLECT(Image, eng::Graphic) {
    ENG_FIELD(sprite);
    ENG_FIELD(type);
    ENG_FIELD(preserveAspect);
    ENG_FIELD(fillMethod);
    ENG_FIELD(fillOrigin);
    ENG_FIELD(fillAmount);
    ENG_FIELD(fillClockwise);
    ENG_METHOD(SetFillAmount);
    ENG_METHOD(SetSprite);
}

void Image::SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !sprite) return;
    // The anchors are brought to one point first; with them apart, sizeDelta would be relative to
    // the parent's size and not the sprite's size itself.
    rt->anchorMax = rt->anchorMin;
    rt->SetSizeDelta(sprite->Size());
}

// Without a sprite this answers 0, which is a real preference for no width, unlike the -1 that
// means no opinion.
float Image::PreferredWidth() const { return sprite ? sprite->Size().x : 0.0f; }
float Image::PreferredHeight() const { return sprite ? sprite->Size().y : 0.0f; }

Rect Image::DrawRect(const Rect& rect) const {
    if (!preserveAspect || !sprite) return rect;
    Vector2 s = sprite->Size();
    // Empty sprites or rectangles have no usable ratio and would divide by zero below.
    if (s.x <= 0 || s.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    // Fit inside the rectangle, placed by the pivot like the rectangle itself.
    Vector2 pivot = GetRectTransform() ? GetRectTransform()->pivot : Vector2(0.5f, 0.5f);
    float spriteRatio = s.x / s.y, rectRatio = rect.width / rect.height;
    Rect r = rect;
    // A wider sprite keeps the full width and loses height: 200x100 in a 100x100 rectangle becomes
    // 100x50, and a pivot of 0.5 raises it by 25.
    if (spriteRatio > rectRatio) {
        r.height = rect.width / spriteRatio;
        r.y += (rect.height - r.height) * pivot.y;
    } else {
        r.width = rect.height * spriteRatio;
        r.x += (rect.width - r.width) * pivot.x;
    }
    return r;
}

void Image::PopulateMesh(UiMesh& mesh, const Rect& rect, const UiMeshContext&) const {
    Rect r = DrawRect(rect);
    Color c = GetDrawColor();
    const Sprite* s = sprite.Get();
    Vector2 uv0 = s ? s->UvMin() : Vector2(0, 0);
    Vector2 uv1 = s ? s->UvMax() : Vector2(1, 1);
    std::shared_ptr<const CpuImage> tex = s ? s->DrawnTexture() : nullptr;
    if (type != Type::Filled) {
        mesh.push_back(MakeQuad(r, uv0, uv1, c, tex));
        return;
    }
    // The field can hold a value that did not pass through SetFillAmount, so the range is enforced
    // again when drawing.
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)
        FillLinear(mesh, r, uv0, uv1, c);
    else
        FillRadial(mesh, r, uv0, uv1, c);
    for (size_t i = 0; i < mesh.size(); ++i)
        if (!mesh[i].texture) mesh[i].texture = tex;
}

void Image::FillLinear(UiMesh& mesh, const Rect& r, Vector2 uv0, Vector2 uv1, Color c) const {
    float amount = Mathf::Clamp01(fillAmount);
    Rect part = r;
    Vector2 p0 = uv0, p1 = uv1;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = r.width * amount;
        // The uv range is cut by the same share as the rectangle, so the picture is uncovered and
        // not squeezed: a quarter filled from the right shows u from 0.75 to 1 of a full range.
        float u = (uv1.x - uv0.x) * amount;
        if (fillOrigin == int(OriginHorizontal::Right)) {
            part.x = r.xMax() - part.width;
            p0.x = uv1.x - u;
        } else {
            p1.x = uv0.x + u;
        }
    } else {
        part.height = r.height * amount;
        float v = (uv1.y - uv0.y) * amount;
        if (fillOrigin == int(OriginVertical::Top)) {
            part.y = r.yMax() - part.height;
            p0.y = uv1.y - v;
        } else {
            p1.y = uv0.y + v;
        }
    }
    mesh.push_back(MakeQuad(part, p0, p1, c, nullptr));
}

// Radial fills work in the unit square of the rectangle, so a 45 degree turn
// reaches a corner whatever the rectangle's shape.
void Image::FillRadial(UiMesh& mesh, const Rect& r, Vector2 uv0, Vector2 uv1, Color c) const {
    float amount = Mathf::Clamp01(fillAmount);
    Vector2 center;
    float lo = 0, range = 0; // sweep range [lo, lo + range] in degrees, counter-clockwise
    // Keeps the origin inside the four-entry tables below.
    int origin = std::clamp(fillOrigin, 0, 3);
    switch (fillMethod) {
    case FillMethod::Radial90: {
        // The centre sits on a corner and the range spans the square's inside: origin 0 is the
        // bottom-left, sweeping from 0 to 90 degrees.
        static const Vector2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float starts[4] = {0, 270, 180, 90};
        center = centers[origin];
        lo = starts[origin];
        range = 90;
        break;
    }
    case FillMethod::Radial180: {
        // The centre is the middle of an edge. Origin 1, the left edge, sweeps from 270 to 450
        // degrees, which is straight down through right to straight up.
        static const Vector2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float starts[4] = {0, 270, 180, 90};
        center = centers[origin];
        lo = starts[origin];
        range = 180;
        break;
    }
    default: {
        // Here the origin picks only the direction of the first ray: down, right, up, left.
        static const float starts[4] = {270, 0, 90, 180};
        center = {0.5f, 0.5f};
        lo = starts[origin];
        range = 360;
        break;
    }
    }
    // Radial360 starts at its origin direction; the partial fans start at one end of their range.
    float start, sweep;
    if (fillMethod == FillMethod::Radial360) {
        start = lo;
        sweep = (fillClockwise ? -360.0f : 360.0f) * amount;
    } else {
        // A clockwise fill starts at the far end and turns back: Radial90 at origin 0, half full,
        // starts at 90 and sweeps -45.
        start = fillClockwise ? lo + range : lo;
        sweep = (fillClockwise ? -range : range) * amount;
    }

    auto hit = [&](float deg) {
        // Where a ray from the centre leaves the unit square.
        Vector2 d{std::cos(deg * Mathf::Deg2Rad), std::sin(deg * Mathf::Deg2Rad)};
        float t = 1e9f;
        // The nearest side ahead gives the distance. The threshold skips sides parallel to the
        // ray: the cosine of 90 degrees may come out as a tiny negative number, and with the
        // centre on the left edge that would give distance 0 and collapse the point onto the
        // centre.
        if (d.x > 1e-6f) t = std::min(t, (1 - center.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -center.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - center.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -center.y / d.y);
        if (t > 1e8f) t = 0;
        return center + d * t;
    };
    // Boundary points along the sweep: start, corners passed, end.
    std::vector<std::pair<float, Vector2>> points;
    points.push_back({0.0f, hit(start)});
    static const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vector2& k : corners) {
        Vector2 v = k - center;
        // A corner that is itself the centre has no direction, so it cannot be a boundary point.
        if (glm::length(v) < 1e-6f) continue;
        float a = std::atan2(v.y, v.x) * Mathf::Rad2Deg;
        // Measures the turn from the start in the direction of the sweep, as 0 to 360: a clockwise
        // sweep from 90 reaches a corner at 45 after 45 degrees.
        float offset = sweep >= 0 ? Mathf::Repeat(a - start, 360.0f) : Mathf::Repeat(start - a, 360.0f);
        // The margins leave out corners that coincide with the start or end point, which would add
        // triangles without area.
        if (offset > 1e-4f && offset < std::fabs(sweep) - 1e-4f) points.push_back({offset, k});
    }
    // Corners were tested in a fixed order, so they are sorted into sweep order; the start point
    // stays first and the end is added afterwards.
    std::sort(points.begin() + 1, points.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    points.push_back({std::fabs(sweep), hit(start + sweep)});

    auto toRect = [&](Vector2 u) { return Vector2(r.x + u.x * r.width, r.y + u.y * r.height); };
    auto toUv = [&](Vector2 u) { return uv0 + (uv1 - uv0) * u; };
    // A fan of triangles from the centre, each a quad with its last corner doubled.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector2 a = points[i].second, b = points[i + 1].second;
        if (sweep < 0) std::swap(a, b); // keep counter-clockwise winding
        UiMeshQuad q;
        Vector2 unit[4] = {center, a, b, b};
        for (int k = 0; k < 4; ++k) {
            q.pos[k] = toRect(unit[k]);
            q.uv[k] = toUv(unit[k]);
        }
        q.color = c;
        mesh.push_back(q);
    }
}

} // namespace eng
