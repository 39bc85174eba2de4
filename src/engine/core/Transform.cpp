/*
 * Stores each pose relative to the parent and derives the world matrix and rotation from it on
 * demand. Setters write the local values and mark the whole subtree dirty; the next world read
 * rebuilds the cache, asking the parent first. World setters convert into the parent's space and
 * store only local values. Re-parenting moves a transform between a parent's child list and the
 * world's root list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

Transform::Transform() = default;

// ---- cached world pose -----------------------------------------------------

void Transform::MarkDirty() {
    // Recurses even when already dirty: a reader may have cleared hasChanged while the cached pose
    // was still stale, and the flag has to be raised again.
    hasChanged = true;
    _dirty = true;
    for (Transform* c : _children)
        c->MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        // Translation * rotation * scale, composed directly (the same values as the three products).
        Matrix4x4 local = glm::mat4_cast(_localRotation);
        // The first three columns are the rotated axes, so scaling each one equals multiplying by
        // a scale matrix on the right: scale is applied before rotation.
        local[0] *= _localScale.x;
        local[1] *= _localScale.y;
        local[2] *= _localScale.z;
        local[3] = Vector4(_localPosition, 1.0f);
        if (_parent) {
            _localToWorld = _parent->LocalToWorldMatrix() * local;
            // Rotation is cached apart from the matrix, whose axes also carry scale and possibly
            // skew. Normalizing keeps rounding errors from building up down the chain.
            _worldRotation = glm::normalize(_parent->GetRotation() * _localRotation);
        } else {
            _localToWorld = local;
            _worldRotation = _localRotation;
        }
        _dirty = false;
    }
    return _localToWorld;
}

// ---- local ----------------------------------------------------------------------

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}

// ---- world ---------------------------------------------------------------------

Vector3 Transform::GetPosition() const { return Vector3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& p) {
    // Only the parent's pose matters here, so this transform's own rotation and scale have no
    // effect on the result.
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    MarkDirty();
}

Quaternion Transform::GetRotation() const {
    // Called for its side effect: it refreshes _worldRotation when the cache is dirty.
    LocalToWorldMatrix();
    return _worldRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->GetRotation()) * q : q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::GetLossyScale() const {
    // Scale of the world matrix with its rotation taken out.
    glm::mat3 m(LocalToWorldMatrix());
    glm::mat3 unrotated = glm::mat3_cast(glm::inverse(GetRotation())) * m;
    // Rotated, unevenly scaled ancestors can leave skew in the off-diagonal terms, which is
    // dropped here.
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // A fourth component of 1 brings in the translation column; TransformVector passes 0 to leave
    // it out.
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(LocalToWorldMatrix()) * Vector4(p, 1.0f));
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    return Vector3(LocalToWorldMatrix() * Vector4(v, 0.0f));
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(glm::inverse(LocalToWorldMatrix()) * Vector4(v, 0.0f));
}

// ---- motion ---------------------------------------------------------------------

void Transform::Translate(const Vector3& delta, Space space) {
    // Self space follows the object's rotation but not its scale: moving by (0, 0, 1) covers one
    // world unit even at scale 2.
    if (space == Space::World)
        SetPosition(GetPosition() + delta);
    else
        SetPosition(GetPosition() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quat::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * GetRotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(_localRotation * Quat::AngleAxis(degrees, axis));
    else
        SetRotation(Quat::AngleAxis(degrees, axis) * GetRotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - GetPosition();
    // A target at the object's own position gives no direction, so the rotation is left as it was.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->GetPosition(), worldUp);
}

// ---- hierarchy ------------------------------------------------------------------

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Walks up from the new parent; meeting this transform on the way would close a loop, and
    // upward walks such as GetRoot would never end.
    for (Transform* p = parent; p; p = p->_parent) {
        if (p == this) {
            Log::Error("Cannot make '" + GetGameObject()->GetName() +
                       "' a child of itself or of its own descendant");
            return;
        }
    }
    GameObject* go = GetGameObject();
    World* world = go->GetWorld();
    // The world pose must be read before _parent changes, since a dirty cache would otherwise be
    // rebuilt from the new parent.
    Vector3 worldPos = GetPosition();
    Quaternion worldRot = GetRotation();
    Vector3 worldScale = GetLossyScale();

    if (_parent)
        _parent->RemoveChild(this);
    else
        world->RemoveRoot(go);
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        world->SetSceneRecursive(go, parent->GetGameObject()->GetScene());
    } else {
        world->AddRoot(go);
    }
    // The fields are written directly, leaving one MarkDirty below to cover them all.
    if (worldPositionStays) {
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = glm::normalize(parent ? glm::inverse(parent->GetRotation()) * worldRot : worldRot);
        Vector3 ps = parent ? parent->GetLossyScale() : Vec3::one;
        // A world scale of 6 under a parent scale of 2 becomes a local 3; under a parent scale of
        // 0 the world value is stored unchanged.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    // Needed even when the local pose is kept, because the same local values give a different
    // world pose under another parent.
    MarkDirty();
    world->RefreshActive(go);
}

void Transform::RemoveChild(Transform* child) {
    ++GetGameObject()->GetWorld()->_structureSerial;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) _children.erase(it);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(_children.size())) {
        Log::Error("Transform child out of bounds");
        return nullptr;
    }
    return _children[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (_parent)
        list = &_parent->_children;
    else {
        // Roots are held as GameObjects, so their transforms are collected first to allow the same
        // search as for children.
        for (GameObject* r : GetGameObject()->GetWorld()->RootObjects())
            roots.push_back(r->GetTransform());
        list = &roots;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : int(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    ++GetGameObject()->GetWorld()->_structureSerial;
    if (!_parent) {
        auto& roots = GetGameObject()->GetWorld()->_roots;
        auto it = std::find(roots.begin(), roots.end(), GetGameObject());
        if (it == roots.end()) return;
        roots.erase(it);
        // Clamped after the removal, so the size counts only the other siblings. With three roots
        // the size is now 2, and any index of 2 or more puts this one last, which is how
        // SetAsLastSibling's huge index works.
        index = std::clamp(index, 0, int(roots.size()));
        roots.insert(roots.begin() + index, GetGameObject());
        return;
    }
    auto& list = _parent->_children;
    // Relies on the parent's list holding this transform, as SetParent arranges; erasing at end()
    // would be undefined.
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

Transform* Transform::GetRoot() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    // For "Arm/Hand" the first pass matches "Arm" and leaves "Hand"; the second finds no slash,
    // takes the rest as the name and empties the path. An empty path returns this transform
    // itself.
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->GetGameObject()->GetName() == name) {
                // The first child with the name wins; a later sibling of the same name is not
                // tried if the rest of the path fails.
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
    // Loops over a copy because each SetParent call erases the child from _children.
    for (Transform* c : std::vector<Transform*>(_children))
        c->SetParent(nullptr, true);
}

} // namespace eng
