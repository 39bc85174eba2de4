/*
 * Turns anchors, pivot, anchored position and size delta into a local x/y on the Transform, and
 * answers corner and hit queries from the resulting matrix. Sizes flow down from the parent
 * rectangle, so a position is right only once the ancestors are placed; the corner and point
 * queries therefore run ForceUpdateRectTransforms first, while PlacedScreenRect relies on its
 * caller having done so. The last written position and its anchor reference are remembered, which
 * lets a later call notice that the Transform was moved by someone else and turn that move into a
 * new anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

ENG_REFLECT(RectTransform, eng::Component) {
    ENG_FIELD(anchorMin);
    ENG_FIELD(anchorMax);
    ENG_FIELD(anchoredPosition);
    ENG_FIELD(sizeDelta);
    ENG_FIELD(pivot);
}

RectTransform* RectTransform::CreateObject(std::string name, Transform* parent) {
    GameObject* go = World::Current()->CreateGameObject(std::move(name), parent);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = GetTransform()->GetParent();
    if (!p) return nullptr;
    // An empty cached reference is looked up again even under the same parent, so a RectTransform
    // added to that parent later is still found.
    if (p == _parentRectOf && _parentRect) return _parentRect.Get();
    _parentRectOf = p;
    _parentRect = p->GetGameObject()->GetComponent<RectTransform>();
    return _parentRect.Get();
}

Vector2 RectTransform::GetSize() const {
    RectTransform* parent = ParentRect();
    if (!parent) return sizeDelta;
    // A parent 800 wide with anchors 0 to 1 and a sizeDelta of -20 gives 780. With equal anchors
    // the span is 0 and sizeDelta alone is the size.
    return parent->GetSize() * (anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::GetRect() const {
    Vector2 s = GetSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    if (!parent) return {0, 0};
    return AnchorReference(parent->GetSize(), parent->pivot);
}

Vector2 RectTransform::AnchorReference(Vector2 parentSize, Vector2 parentPivot) const {
    // The pivot picks a point between the two anchors, and subtracting the parent's pivot
    // expresses it in the parent's local space. Anchors at 0 in a parent 200 wide with pivot 0.5
    // give 200 * (0 - 0.5) = -100.
    Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentSize * (anchor - parentPivot);
}

void RectTransform::FoldExternalMove() const {
    // Before the first sync there is no written position to compare with, so the Transform's
    // initial place is not mistaken for a move.
    if (!_synced) return;
    Vector3 lp = GetTransform()->GetLocalPosition();
    Vector2 local{lp.x, lp.y};
    if (local == _writtenLocal) return;
    // Someone moved the Transform itself: that is the new anchored position.
    const_cast<RectTransform*>(this)->anchoredPosition = local - _writtenRef;
    _writtenLocal = local;
}

void RectTransform::SyncLocalPosition() { SyncLocalPosition(AnchorReference()); }

void RectTransform::SyncLocalPosition(Vector2 ref) {
    // Must come before the target is computed, or a move made on the Transform would be
    // overwritten. The move also wins over an anchoredPosition written directly since the last
    // sync.
    FoldExternalMove();
    Transform* t = GetTransform();
    Vector3 lp = t->GetLocalPosition();
    Vector2 target = ref + anchoredPosition;
    if (lp.x != target.x || lp.y != target.y) t->SetLocalPosition({target.x, target.y, lp.z});
    _writtenLocal = target;
    _writtenRef = ref;
    _synced = true;
}

void RectTransform::ForceUpdateRectTransforms() {
    // Top-down along the chain, each size computed once from its parent's (ray casts call this a lot).
    constexpr int kMaxChain = 64;
    RectTransform* chain[kMaxChain];
    int n = 0;
    for (RectTransform* r = this; r && n < kMaxChain; r = r->ParentRect())
        chain[n++] = r;
    // The loop stops either at a rectangle without a parent rectangle, which makes this null, or
    // at 64 entries, where the remaining ancestors are placed by recursion first.
    RectTransform* above = chain[n - 1]->ParentRect(); // only in hierarchies deeper than the chain
    if (above) above->ForceUpdateRectTransforms();
    bool hasParent = above != nullptr;
    Vector2 parentSize = above ? above->GetSize() : Vector2(0, 0);
    Vector2 parentPivot = above ? above->pivot : Vector2(0, 0);
    // Runs from the topmost entry down to this one, because each step needs the size and pivot of
    // the rectangle above it.
    for (int i = n - 1; i >= 0; --i) {
        parentSize = chain[i]->SyncLocalPosition(hasParent, parentSize, parentPivot);
        parentPivot = chain[i]->pivot;
        hasParent = true;
    }
}

Vector2 RectTransform::SyncLocalPosition(bool hasParent, Vector2 parentSize, Vector2 parentPivot) {
    // The layout pass calls this for every rectangle each frame: the Transform is read once and written
    // only when the rectangle moved it.
    Transform* t = GetTransform();
    const Vector3 lp = t->GetLocalPosition();
    // The old reference is subtracted, since the old position was written with it: with a
    // reference of 100 and a written x of 120, a Transform found at 150 gives an anchored x of 50.
    if (_synced && (lp.x != _writtenLocal.x || lp.y != _writtenLocal.y))
        anchoredPosition = Vector2(lp.x, lp.y) - _writtenRef; // moved from outside (FoldExternalMove)
    const Vector2 ref = hasParent ? AnchorReference(parentSize, parentPivot) : Vector2(0, 0);
    const Vector2 target = ref + anchoredPosition;
    if (lp.x != target.x || lp.y != target.y) t->SetLocalPosition({target.x, target.y, lp.z});
    _writtenLocal = target;
    _writtenRef = ref;
    _synced = true;
    return hasParent ? parentSize * (anchorMax - anchorMin) + sizeDelta : sizeDelta;
}

Vector2 RectTransform::GetAnchoredPosition() const {
    FoldExternalMove();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // Absorbs a pending outside move first. Otherwise the sync below would still see that move and
    // replace p with it.
    FoldExternalMove();
    anchoredPosition = p;
    SyncLocalPosition();
}

// The rectangle's own local position does not depend on its size, so nothing is synced here;
// children anchored to it follow at their next sync.
void RectTransform::SetSizeDelta(Vector2 s) { sizeDelta = s; }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    FoldExternalMove();
    anchorMin = min;
    anchorMax = max;
    SyncLocalPosition();
}

void RectTransform::SetPivot(Vector2 p) {
    FoldExternalMove();
    pivot = p;
    SyncLocalPosition();
}

Vector2 RectTransform::GetOffsetMin() const { return GetAnchoredPosition() - sizeDelta * pivot; }

Vector2 RectTransform::GetOffsetMax() const {
    return GetAnchoredPosition() + sizeDelta * (Vector2(1, 1) - pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and keeps the upper-right one. With position 0, sizeDelta 100
    // and pivot 0.5 the offsets are -50 and 50; setting the minimum to -30 gives sizeDelta 80 and
    // position 10, so the maximum stays 10 + 40 = 50.
    Vector2 offset = v - GetOffsetMin();
    sizeDelta -= offset;
    SetAnchoredPosition(GetAnchoredPosition() + offset * (Vector2(1, 1) - pivot));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - GetOffsetMax();
    sizeDelta += offset;
    SetAnchoredPosition(GetAnchoredPosition() + offset * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = int(axis);
    RectTransform* parent = ParentRect();
    float parentSize = parent ? parent->GetSize()[i] : 0.0f;
    // Takes off what the anchors already contribute: for a size of 150 in a parent 400 wide with
    // anchors 0 to 0.5, sizeDelta becomes 150 - 200 = -50.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::FitToSafeArea() {
    Rect safe = Screen::SafeArea();
    float w = float(Screen::Width()), h = float(Screen::Height());
    if (w <= 0 || h <= 0) return;
    // On a screen 2000 high, a safe area from 100 to 1900 gives vertical anchors 0.05 and 0.95.
    // sizeDelta and anchoredPosition are kept, so the fit is exact only when both are zero.
    SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const_cast<RectTransform*>(this)->ForceUpdateRectTransforms();
    CornersOf(GetSize(), out);
}

void RectTransform::CornersOf(Vector2 size, Vector3 out[4]) const {
    const Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
    out[0] = Vector3(m * Vector4(r.x, r.y, 0, 1));
    out[1] = Vector3(m * Vector4(r.x, r.yMax(), 0, 1));
    out[2] = Vector3(m * Vector4(r.xMax(), r.yMax(), 0, 1));
    out[3] = Vector3(m * Vector4(r.xMax(), r.y, 0, 1));
}

Rect RectTransform::GetScreenRect() const {
    const_cast<RectTransform*>(this)->ForceUpdateRectTransforms();
    return PlacedScreenRect(GetSize());
}

Rect RectTransform::PlacedScreenRect(Vector2 size) const {
    Vector3 c[4];
    CornersOf(size, c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Rotation or a negative scale can make a different corner the extreme one, so all four are
    // compared.
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::GetScreenCenter() const {
    Vector3 c[4];
    GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

Vector2 RectTransform::ScreenPointToLocal(Vector2 screenPoint) const {
    const_cast<RectTransform*>(this)->ForceUpdateRectTransforms();
    // Transforms are affine, so the cheaper inverse does.
    Vector3 p = Vector3(glm::affineInverse(GetTransform()->LocalToWorldMatrix()) *
                        Vector4(screenPoint.x, screenPoint.y, 0, 1));
    return {p.x, p.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 p = ScreenPointToLocal(screenPoint);
    Rect r = GetRect();
    // The test is made in local space, so a rotated rectangle is hit by its real shape rather than
    // its screen bounds. Points on the edges count as inside.
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

} // namespace eng
