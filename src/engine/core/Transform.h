#pragma once
// Transform: position, rotation and scale of a GameObject relative to its
// parent, and the hierarchy of children (ordered by sibling index).

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class Space { Self, World };

class Transform : public Component {
public:
    Transform();

    // Local pose
    Vector3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);
    // Local Euler angles, each in [0, 360).
    Vector3 GetLocalEulerAngles() const { return Quat::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }

    // World pose
    Vector3 GetPosition() const;
    void SetPosition(const Vector3& p);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 GetEulerAngles() const { return Quat::ToEuler(GetRotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }
    // World scale as far as it can be told from a chain of rotated scales.
    Vector3 GetLossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // Directions
    Vector3 Forward() const { return GetRotation() * Vec3::forward; }
    Vector3 Right() const { return GetRotation() * Vec3::right; }
    Vector3 Up() const { return GetRotation() * Vec3::up; }
    // Turns the object so its forward points along `forward`.
    void SetForward(const Vector3& forward) { SetRotation(Quat::LookRotation(forward)); }

    // Conversions
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Rotation only (no scale).
    Vector3 TransformDirection(const Vector3& d) const { return GetRotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(GetRotation()) * d; }
    // Rotation and scale (no position).
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;
    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    // Motion
    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    // Turns forward toward the target point, keeping up as close to worldUp as possible.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vec3::up);

    // Hierarchy
    Transform* GetParent() const { return _parent; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local pose.
    // Refused (error logged) when parent is this transform or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetChildCount() const { return int(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    Transform* GetRoot();
    bool IsChildOf(const Transform* ancestor) const; // true for itself too
    // A descendant by slash-separated child names ("Arm/Hand"), or nullptr.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Change tracking (set on any change of this or an ancestor's pose; cleared by whoever reads it)
    bool hasChanged = true;

private:
    friend class World;
    friend class GameObject;
    void MarkDirty();
    void RemoveChild(Transform* child);

    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Matrix4x4 _localToWorld{1.0f};
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    mutable bool _dirty = true;
};

} // namespace eng
