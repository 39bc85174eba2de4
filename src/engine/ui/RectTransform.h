#pragma once
// RectTransform: the rectangle of an interface object, laid out inside its
// parent's rectangle by anchors, pivot, anchored position and size delta.
//
// It sits next to the object's Transform (GetComponent<RectTransform>()) and
// drives the Transform's local x/y: the Transform stays the truth for
// rotation, scale and world position, so ordinary position, rotation and scale
// tweens work on interface objects, and a Transform moved from outside is read
// back as a new anchored position. Under a screen-space canvas, world
// coordinates are screen pixels (origin bottom left).
//
// The fields may be written directly (applied at the next layout pass or read
// of the rectangle) or through the setters (applied at once).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Screen.h"

namespace eng {

class RectTransform : public Component {
    ENG_TYPE(RectTransform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // Designer fields (fractions of the parent rectangle; pixels of the canvas)
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // Creating
    // A new active object with a RectTransform, optionally under a parent.
    static RectTransform* CreateObject(std::string name, Transform* parent = nullptr);

    // Position and size
    // The pivot's offset from its anchor reference point (follows Transform moves).
    Vector2 GetAnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    void SetSizeDelta(Vector2 s);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 p);
    // Size of the rectangle (parent size times the anchor span, plus sizeDelta).
    Vector2 GetSize() const;
    // The rectangle in local space (the pivot at the origin).
    Rect GetRect() const;
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 GetOffsetMin() const;
    Vector2 GetOffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to the screen's safe area (the parent is taken to cover the screen).
    void FitToSafeArea();

    // Screen space
    // World corners (screen pixels under an overlay canvas): bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // Axis-aligned bounds of the world corners.
    Rect GetScreenRect() const;
    // The same for a rectangle the layout pass has just placed, with the size it found (no walk up).
    Rect PlacedScreenRect(Vector2 size) const;
    Vector2 GetScreenCenter() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // A screen point in this rectangle's local space (pivot at the origin).
    Vector2 ScreenPointToLocal(Vector2 screenPoint) const;

    // Layout
    // Brings this and every ancestor's Transform up to date with the rectangles.
    void ForceUpdateRectTransforms();
    // Writes the local x/y that the rectangle asks for (the layout pass calls it top-down).
    void SyncLocalPosition();
    // The same for a walk that goes top-down and knows the parent rectangle's size and pivot (hasParent
    // false: there is none). Returns this rectangle's size, for its children.
    Vector2 SyncLocalPosition(bool hasParent, Vector2 parentSize, Vector2 parentPivot);

private:
    RectTransform* ParentRect() const;
    Vector2 AnchorReference() const;
    // Where the anchors put the pivot inside a parent rectangle of that size and pivot.
    Vector2 AnchorReference(Vector2 parentSize, Vector2 parentPivot) const;
    void SyncLocalPosition(Vector2 ref);
    void FoldExternalMove() const;
    // The world corners of a rectangle of that size around the pivot, from the Transform as it stands.
    void CornersOf(Vector2 size, Vector3 out[4]) const;

    // The parent's RectTransform, looked up again when the parent changes.
    mutable Ref<RectTransform> _parentRect;
    mutable const Transform* _parentRectOf = nullptr;
    mutable Vector2 _writtenLocal{0, 0};
    mutable Vector2 _writtenRef{0, 0};
    mutable bool _synced = false;
};

} // namespace eng
