/*
 * Keeps a Bullet dynamics world in step with the engine's colliders, rigid bodies and fixed
 * joints. Each registered component gets a state record, reachable from the component's _state and
 * from Bullet's user pointers, so callbacks, contacts and ray hits can find their way back. Sync
 * compares the components with what was last built and carries differences over in a fixed order:
 * colliders, body shapes, body poses, separate collision objects, then joints. Step runs Sync,
 * applies drag, advances Bullet, writes poses to the transforms and only then calls the contact
 * handlers. Ray queries run a lighter Sync first, and changes to filter rules clear cached pairs
 * so that they are judged again.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld_internal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng::physics_detail {
namespace {

constexpr int DefaultSolverIterations = 6;
// Smallest half extent or radius BuildShape gives a box, sphere or capsule, so a size or scale of
// zero still yields a shape with some thickness.
constexpr float MinExtent = 1e-4f;
// Upper limit of a box's margin; BuildShape lowers it for thin boxes.
constexpr float BoxMargin = 0.04f;
constexpr float HullMargin = 0.01f;
// How far WakeAround grows an object's box on every side, so that bodies resting against it with a
// small gap are reached too.
constexpr float WakeSlack = 0.05f;
// Speeds below which Bullet may let a body fall asleep, handed to each body in AddBody.
constexpr float LinearSleep = 0.05f;
constexpr float AngularSleep = 0.05f;

ColliderState* ShapeOwner(const btCollisionShape* s) {
    // The tag is checked before the cast because a user pointer alone does not tell its type. Only
    // shapes made by BuildShape carry it; a body's compound does not and gives null.
    if (!s || s->getUserIndex() != ColliderShapeTag) return nullptr;
    return static_cast<ColliderState*>(s->getUserPointer());
}

// Per-part filtering inside bodies made of several colliders.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    // Bullet asks this for child shapes once a compound is involved, where the object-level test
    // cannot know which part is meant. Shapes without an owner are let through; otherwise layers
    // and ignored pairs decide, as for whole objects.
    ColliderState* a = ShapeOwner(s0);
    ColliderState* b = ShapeOwner(s1);
    if (!a || !b) return true;
    if (a->body && a->body == b->body) return false;
    return a->sim->PairAllowed(*a, *b);
}

// Friction and bounce of a new contact: the average of both colliders', per part.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    // The index names the compound child that was hit, and ColliderOf maps it to the part, so two
    // parts of one body can have different materials. Bullet calls this only for objects flagged
    // CF_CUSTOM_MATERIAL_CALLBACK, which AddBody and Attach set.
    ColliderState* a = Simulation::ColliderOf(w0->getCollisionObject(), index0);
    ColliderState* b = Simulation::ColliderOf(w1->getCollisionObject(), index1);
    if (!a || !b) return false;
    // Friction 0.6 against 0.2 gives 0.4. It has no upper limit, while bounce is held between 0
    // and 1 so that a contact does not return more speed than came in.
    cp.m_combinedFriction = std::max(0.0f, (a->collider->friction + b->collider->friction) * 0.5f);
    cp.m_combinedRestitution =
        std::clamp((a->collider->bounciness + b->collider->bounciness) * 0.5f, 0.0f, 1.0f);
    return true;
}

// Bullet keeps pairs whose padded tree boxes overlap; the narrow phase is only worth running when
// the objects' own boxes (already grown by the contact threshold) overlap too.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (!TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
        // A pair that has not yet reached the narrow phase has no algorithm and so no points to
        // clear. Only the points go; the algorithm stays with the pair for when the boxes overlap
        // again.
        if (pair.m_algorithm) {
            // Apart: points left from an earlier step must not reach the solver or the contacts.
            static thread_local btManifoldArray manifolds;
            // Emptied but not freed, so the array's memory is reused from pair to pair.
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i)
                manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void InstallCallbacks() {
    // These hooks are process-wide Bullet globals shared by all simulations, so they are set once
    // and hold no simulation of their own; ChildPairAllowed gets it from the collider's record.
    static std::once_flag once;
    std::call_once(once, [] {
        gCompoundChildShapePairCallback = ChildPairAllowed;
        gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
        gContactAddedCallback = CombineMaterials;
    });
}

bool Near(const Vector3& a, const Vector3& b, float tol) {
    // The tolerance is relative for large values and absolute below 1, per axis. With tol 1e-5, a
    // coordinate near 1000 may differ by 0.01, one near 0.5 by 0.00001.
    Vector3 d = glm::abs(a - b);
    Vector3 m = glm::max(glm::abs(a), glm::abs(b));
    return d.x <= tol * std::max(1.0f, m.x) && d.y <= tol * std::max(1.0f, m.y) &&
           d.z <= tol * std::max(1.0f, m.z);
}

bool Near(const btTransform& a, const btTransform& b) {
    const float tol = 1e-5f;
    if (!Near(ToVec(a.getOrigin()), ToVec(b.getOrigin()), tol)) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    // A quaternion and its negation are the same rotation, hence the absolute value of the dot
    // product: 1 and -1 both mean equal.
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) <= tol;
}

bool IsIdentity(const btTransform& t) { return Near(t, btTransform::getIdentity()); }

bool SameShape(const ColliderShape& now, const ColliderShape& built,
               const std::vector<Vector3>& builtPoints) {
    // Only the fields that matter to the kind are compared, and exactly, since an untouched
    // collider should report the same numbers again. Hull points are compared with the copy
    // BuildShape made. A hull whose points are null does not match, so it is tried again at each
    // full check.
    if (now.kind != built.kind || now.center != built.center) return false;
    switch (now.kind) {
    case ColliderShape::Kind::Box:
        return now.size == built.size;
    case ColliderShape::Kind::Sphere:
        return now.radius == built.radius;
    case ColliderShape::Kind::Capsule:
        return now.radius == built.radius && now.height == built.height && now.direction == built.direction;
    case ColliderShape::Kind::ConvexHull:
        return now.points && *now.points == builtPoints;
    }
    return false;
}

// Size of the transform's axes in the world (the lossy scale, without signs).
Vector3 AbsScale(const Transform* t) {
    const Matrix4x4& m = t->LocalToWorldMatrix();
    return {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
}

bool IsPlainCollider(const Collider* c);

} // namespace

// ---- filters ----------------------------------------------------------------------

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet's own test comes first: it turns away pairs in which both objects sleep and bodies
    // linked by a constraint that disables their collisions. The engine's rules are asked only for
    // what remains.
    return btCollisionDispatcher::needsCollision(a, b) && _sim->ObjectsMayTouch(a, b);
}

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // This decides whether a pair is created at all, so it looks only at which body owns each
    // side; a change of owner gives the collider a new place in the world. Layers and ignored
    // pairs can change while the pair exists and are left to the dispatcher. A body and the
    // triggers riding on it share an owner and do not pair.
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    BodyState* ba = Simulation::BodyOf(a);
    BodyState* bb = Simulation::BodyOf(b);
    if (!ba && !bb) return false; // two static colliders never meet
    return ba != bb;
}

// ---- construction -------------------------------------------------------------------

// Bullet's default pools hold 4096 contacts and pair algorithms, megabytes written at start-up; our rooms
// have a few dozen bodies, and pairs beyond the pools are allocated one by one.
btDefaultCollisionConstructionInfo Simulation::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

Simulation::Simulation()
    : _dispatcher(&_config, this)
    , _dynamics(&_dispatcher, &_broadphase, &_solver, &_config) {
    InstallCallbacks();
    _dispatcher.setNearCallback(NearCallback);
    // Spheres against boxes in closed form rather than by the general convex search.
    _boxSphere.m_swapped = true;
    // Bullet looks algorithms up by the ordered pair of shape types, so both orders are
    // registered, the second with its inputs marked as swapped.
    _dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &_sphereBox);
    _dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &_boxSphere);
    // Row n holds one bit for each layer that layer n collides with; at the start all bits are
    // set. IgnoreLayerCollision keeps the table symmetric, so PairAllowed can read either row.
    std::fill(std::begin(_layerCollides), std::end(_layerCollides), 0xFFFFFFFFu);
    _dynamics.setGravity(ToBt(_gravity));
    _dynamics.getSolverInfo().m_numIterations = DefaultSolverIterations;
    // With this callback in place, the group and mask numbers given when objects are added no
    // longer decide pairs.
    _dynamics.getPairCache()->setOverlapFilterCallback(&_broadphaseFilter);
    // Static and sleeping objects get their boxes updated when we move them.
    _dynamics.setForceUpdateAllAabbs(false);
}

Simulation::~Simulation() {
    // Constraints leave first because they refer to the bodies. Clearing _state on the components
    // makes a later Remove call for them return at once instead of reaching into a simulation that
    // is gone.
    for (auto& j : _joints)
        if (j->constraint) _dynamics.removeConstraint(j->constraint.get());
    for (auto& c : _colliders) {
        if (c->object) _dynamics.removeCollisionObject(c->object.get());
        c->collider->_state = nullptr;
    }
    for (auto& b : _bodies) {
        if (b->inWorld) _dynamics.removeRigidBody(b->body.get());
        b->rb->_state = nullptr;
    }
    for (auto& j : _joints)
        j->joint->_state = nullptr;
}

// ---- owners -----------------------------------------------------------------------------

ColliderState* Simulation::ColliderOf(const btCollisionObject* o, int childIndex) {
    // Relies on a body's parts being in the same order as its compound's children, which Attach,
    // Detach and RebuildBody maintain. An index that names no part, such as the -1 of a plain
    // shape, falls back to the first part, the right answer for a body with a single one. Objects
    // with other tags give null.
    if (!o) return nullptr;
    switch (o->getUserIndex()) {
    case ColliderOwner:
        return static_cast<ColliderState*>(o->getUserPointer());
    case BodyOwner: {
        auto* b = static_cast<BodyState*>(o->getUserPointer());
        if (b->parts.empty()) return nullptr;
        if (childIndex >= 0 && size_t(childIndex) < b->parts.size()) return b->parts[size_t(childIndex)];
        return b->parts[0];
    }
    default:
        return nullptr;
    }
}

BodyState* Simulation::BodyOf(const btCollisionObject* o) {
    // For a collider's own object this is the body it rides on, or null when it is static. Callers
    // use null to recognise static objects.
    if (!o) return nullptr;
    switch (o->getUserIndex()) {
    case ColliderOwner:
        return static_cast<ColliderState*>(o->getUserPointer())->body;
    case BodyOwner:
        return static_cast<BodyState*>(o->getUserPointer());
    default:
        return nullptr;
    }
}

BodyState* Simulation::FindBody(const Collider* c) const {
    // The search starts at the collider's own object and stops at the nearest body above it. A
    // Rigidbody without a state, or one belonging to another simulation, is passed over, so the
    // collider goes to the next body further up.
    for (Transform* t = c->GetTransform(); t; t = t->GetParent())
        for (const auto& comp : t->GetGameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->_state && rb->_state->sim == this)
                return rb->_state;
    return nullptr;
}

uint64_t Simulation::PairKey(const Collider* a, const Collider* b) {
    // Sorting the ids makes the key the same whichever collider comes first: ids 7 and 3, in
    // either order, put 3 in the upper half and 7 in the lower.
    uint32_t ia = uint32_t(a->GetInstanceID()), ib = uint32_t(b->GetInstanceID());
    if (ia > ib) std::swap(ia, ib);
    return (uint64_t(ia) << 32) | ib;
}

// ---- registration ---------------------------------------------------------------------

void Simulation::AddBody(Rigidbody* rb) {
    // Creates the Bullet body but does not put it into the world; that happens in RebuildBody,
    // once the colliders have been sorted out by Sync.
    if (rb->_state) return;
    auto owned = std::make_unique<BodyState>();
    BodyState& b = *owned;
    b.sim = this;
    b.rb = rb;
    b.index = _bodies.size();
    // An empty compound to begin with, as the Bullet body needs some shape to point at before it
    // has parts.
    b.compound = std::make_unique<btCompoundShape>(false, 0);
    Transform* t = rb->GetTransform();
    b.position = t->GetPosition();
    b.rotation = t->GetRotation();
    // Mass and inertia here are placeholders; ApplySettings below replaces them.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(BodyOwner);
    b.body->setWorldTransform(ToBt(b.position, b.rotation));
    // Bullet derives a kinematic body's velocity from the difference between this pose and the
    // world pose. Left at the origin, it would make a new kinematic body seem to race to its place
    // in the first step.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->setSleepingThresholds(LinearSleep, AngularSleep);
    // Without this flag, adding the body to the world would overwrite the gravity that
    // WriteInertia sets for each body, and useGravity would have no effect.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b.kinematic = rb->isKinematic;
    // True only for Rigidbody itself. A derived class may handle contacts, so Listens must count
    // it as a recipient.
    b.plainType = typeid(*rb) == typeid(Rigidbody);
    b.mass = -1.0f; // forces the first ApplySettings
    rb->_state = &b;
    _bodies.push_back(std::move(owned));
    ApplySettings(b);

    // Colliders below may now belong to this body, and joints may now hold it.
    for (Collider* c : rb->GetGameObject()->GetComponentsInChildren<Collider>(true))
        if (c->_state) c->_state->dirty = true;
    for (auto& js : _joints)
        js->dirty = true;
}

void Simulation::RemoveBody(Rigidbody* rb) {
    BodyState* bp = rb->_state;
    if (!bp) return;
    BodyState& b = *bp;
    // Works on a copy because BreakJoint erases the joint from b.joints. It also marks the joint
    // dirty, so a later step tries to build it again.
    for (JointState* js : std::vector<JointState*>(b.joints))
        BreakJoint(*js);
    RemoveBodyFromWorld(b);
    // The parts are released by hand, as Detach would rebuild the body after each one. Marked
    // dirty and unattached, they join the next body up the hierarchy, or become static, at the
    // next Sync.
    for (ColliderState* cs : b.parts) {
        cs->body = nullptr;
        cs->part = -1;
        cs->attached = false;
        cs->dirty = true;
    }
    b.parts.clear();
    // A copy again, since Detach erases from b.triggers.
    for (ColliderState* cs : std::vector<ColliderState*>(b.triggers)) {
        Detach(*cs);
        cs->dirty = true;
    }
    rb->_state = nullptr;
    size_t i = b.index;
    // Removal in constant time: the last record takes the freed slot and gets its new index. The
    // stored index must stay equal to the slot, or a later removal would drop the wrong body.
    // Colliders and joints are removed the same way.
    if (i + 1 != _bodies.size()) {
        std::swap(_bodies[i], _bodies.back());
        _bodies[i]->index = i;
    }
    _bodies.pop_back();
}

void Simulation::AddCollider(Collider* c) {
    // Only the record is made here. Being unattached, the collider is picked up by the next Sync,
    // even one for a query.
    if (c->_state) return;
    auto cs = std::make_unique<ColliderState>();
    cs->sim = this;
    cs->collider = c;
    cs->ref = c;
    cs->index = _colliders.size();
    cs->plainType = IsPlainCollider(c);
    cs->id = c->GetInstanceID();
    c->_state = cs.get();
    _colliders.push_back(std::move(cs));
}

void Simulation::RemoveCollider(Collider* c) {
    ColliderState* cs = c->_state;
    if (!cs) return;
    _contacts.Forget(c);
    // Must come before the record is freed: a body's compound or a Bullet object may still point
    // at the shape it owns.
    Detach(*cs);
    c->_state = nullptr;
    size_t i = cs->index;
    if (i + 1 != _colliders.size()) {
        std::swap(_colliders[i], _colliders.back());
        _colliders[i]->index = i;
    }
    _colliders.pop_back();
}

void Simulation::ForgetCollider(const Collider* c) {
    // Drops every ignore rule naming this collider, looking at both halves of the key.
    // RemoveCollider leaves these rules alone, so a collider that is unregistered and registered
    // again keeps them.
    const uint32_t id = uint32_t(c->GetInstanceID());
    std::erase_if(_ignored, [&](uint64_t k) { return uint32_t(k >> 32) == id || uint32_t(k) == id; });
}

void Simulation::AddJoint(FixedJoint* j) {
    // The constraint itself is built in Sync, when the bodies have their shapes and poses.
    if (j->_state) return;
    auto js = std::make_unique<JointState>();
    js->sim = this;
    js->joint = j;
    js->index = _joints.size();
    j->_state = js.get();
    _joints.push_back(std::move(js));
}

void Simulation::RemoveJoint(FixedJoint* j) {
    JointState* js = j->_state;
    if (!js) return;
    BreakJoint(*js);
    j->_state = nullptr;
    size_t i = js->index;
    if (i + 1 != _joints.size()) {
        std::swap(_joints[i], _joints.back());
        _joints[i]->index = i;
    }
    _joints.pop_back();
}

// ---- colliders ----------------------------------------------------------------------------

void Simulation::BuildShape(ColliderState& cs, const ColliderShape& shape, const Vector3& scale) {
    // Frees the old shape at once, so nothing in Bullet may point at it any more; CheckCollider
    // calls Detach before it gets here. The inputs are kept so that CheckCollider can tell later
    // whether a rebuild is needed.
    cs.shape.reset();
    cs.built = shape;
    // The pointer leads to the collider's own list, which may change or go away; builtPoints holds
    // the copy to compare with.
    cs.built.points = nullptr;
    cs.builtPoints.clear();
    cs.builtScale = scale;
    std::unique_ptr<btCollisionShape> made;
    switch (shape.kind) {
    case ColliderShape::Kind::Box: {
        // An edge of 0.1 at scale 1 gives a half extent of 0.05, and if that is the smallest, a
        // margin of 0.01. From a smallest half extent of 0.2 upward, the margin is the full
        // BoxMargin.
        Vector3 half = glm::max(glm::abs(shape.size * scale) * 0.5f, Vector3(MinExtent));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // The margin sits inside the box; small boxes need a smaller one.
        box->setMargin(std::min(BoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
        made = std::move(box);
        break;
    }
    case ColliderShape::Kind::Sphere: {
        // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
        // becomes 1.5.
        float r = std::max(std::abs(shape.radius) * std::max({scale.x, scale.y, scale.z}), MinExtent);
        made = std::make_unique<btSphereShape>(r);
        break;
    }
    case ColliderShape::Kind::Capsule: {
        const int axis = std::clamp(shape.direction, 0, 2);
        // The two axes other than the capsule's own; for direction 1 (y) these are 2 (z) and 0
        // (x). The larger one scales the radius.
        float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        float r = std::max(std::abs(shape.radius) * across, MinExtent);
        // The collider's height includes the round ends while Bullet wants only the straight part.
        // Height 2 and radius 0.5 leave 1; a height below twice the radius leaves 0, which is a
        // sphere.
        float cylinder = std::max(std::abs(shape.height) * scale[axis] - 2.0f * r, 0.0f);
        if (axis == 0)
            made = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 2)
            made = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else
            made = std::make_unique<btCapsuleShape>(r, cylinder);
        break;
    }
    case ColliderShape::Kind::ConvexHull: {
        if (shape.points) cs.builtPoints = *shape.points;
        // Leaves cs.shape null, which Attach treats as a collider that takes no part. The flag
        // keeps repeated attempts from logging again.
        if (cs.builtPoints.empty()) {
            if (!cs.shapeErrorLogged)
                Log::Error("MeshCollider on '" + cs.collider->GetGameObject()->GetName() +
                           "' has no vertices; give it the points of its convex shape");
            cs.shapeErrorLogged = true;
            return;
        }
        auto hull = std::make_unique<btConvexHullShape>();
        // The scale goes into the points themselves. Passing false puts off the bounding box,
        // which is worked out once after the last point.
        for (const Vector3& p : cs.builtPoints)
            hull->addPoint(ToBt(p * scale), false);
        hull->recalcLocalAabb();
        // The hull's margin lies outside its points; keep it thin.
        hull->setMargin(HullMargin);
        made = std::move(hull);
        break;
    }
    }
    // ShapeOwner reads these two back for child shapes inside a compound.
    made->setUserPointer(&cs);
    made->setUserIndex(ColliderShapeTag);
    cs.shape = std::move(made);
}

btTransform Simulation::PartLocal(const ColliderState& cs, const BodyState& b) const {
    const Transform* ct = cs.collider->GetTransform();
    const Transform* bt = b.rb->GetTransform();
    // Only the body's rotation and position are undone, not its scale, so the result is in world
    // units, as Bullet needs. With an unturned body at x = 5 with scale 2 and a child at local x =
    // 1, the child is at world x = 7 and its offset is 2.
    Quaternion inv = glm::inverse(bt->GetRotation());
    Vector3 p = inv * (ct->TransformPoint(cs.built.center) - bt->GetPosition());
    Quaternion q = glm::normalize(inv * ct->GetRotation());
    return ToBt(p, q);
}

bool Simulation::AncestorsChanged(const ColliderState& cs) const {
    // Notices a change of parent at any level above the collider, since that can put it under
    // another body. The stored pointers are only compared and not followed, so objects that no
    // longer exist do no harm here.
    size_t i = 0;
    for (const Transform* t = cs.collider->GetTransform()->GetParent(); t; t = t->GetParent(), ++i)
        if (i >= cs.ancestors.size() || cs.ancestors[i] != t) return true;
    return i != cs.ancestors.size();
}

void Simulation::Attach(ColliderState& cs) {
    // The collider ends up as one of three things: a part of its body without an object of its
    // own, a kinematic object for a trigger on a body, or a static object when there is no body.
    Collider* c = cs.collider;
    Transform* t = c->GetTransform();
    BuildShape(cs, c->GetShape(), AbsScale(t));
    cs.builtTrigger = c->isTrigger;
    cs.layer = c->GetGameObject()->GetLayer();
    cs.ancestors.clear();
    for (const Transform* p = t->GetParent(); p; p = p->GetParent())
        cs.ancestors.push_back(p);
    // Set even when no shape could be made, so that queries do not try again each time.
    cs.attached = true;
    cs.dirty = false;
    if (!cs.shape) return; // unusable shape: present but inert

    BodyState* b = FindBody(c);
    cs.body = b;
    if (b && !cs.builtTrigger) {
        // The index is also the number the shape will have in the compound. Sync rebuilds the body
        // after all colliders were checked, so several new parts cost one rebuild.
        cs.part = int(b->parts.size());
        b->parts.push_back(&cs);
        b->partsDirty = true;
        return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(cs.shape.get());
    obj->setUserPointer(&cs);
    obj->setUserIndex(ColliderOwner);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // A trigger on a body moves with it, so it is kinematic rather than static; WakeAround passes
    // static objects over.
    flags |= b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds the contacts of a trigger but does not push anything apart.
    if (cs.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    cs.position = t->TransformPoint(cs.built.center);
    cs.rotation = t->GetRotation();
    obj->setWorldTransform(ToBt(cs.position, cs.rotation));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    // Static objects only take part in a pair while a body beside them is awake.
    obj->setActivationState(b ? ACTIVE_TAG : ISLAND_SLEEPING);
    _dynamics.addCollisionObject(obj.get(), 1, -1);
    cs.object = std::move(obj);
    // Only possible after adding, as WakeAround needs the object's broadphase handle. Sleeping
    // bodies nearby get to notice the new collider.
    WakeAround(cs.object.get());
    if (b) b->triggers.push_back(&cs);
}

void Simulation::Detach(ColliderState& cs) {
    if (cs.object) {
        // Must run before the removal, while the object still has its broadphase handle; a body
        // resting on it would otherwise stay asleep in mid-air.
        WakeAround(cs.object.get());
        _dynamics.removeCollisionObject(cs.object.get());
        cs.object.reset();
        if (cs.body) std::erase(cs.body->triggers, &cs);
    }
    if (cs.part >= 0 && cs.body) {
        BodyState& b = *cs.body;
        // Erasing shifts the later parts down, so they are renumbered to stay equal to their place
        // in the compound.
        b.parts.erase(b.parts.begin() + cs.part);
        for (size_t i = 0; i < b.parts.size(); ++i)
            b.parts[i]->part = int(i);
        cs.part = -1;
        cs.body = nullptr;
        // The compound must let go of this collider's shape before it is rebuilt or freed.
        RebuildBody(b);
    }
    cs.body = nullptr;
    cs.part = -1;
    cs.attached = false;
}

void Simulation::CheckCollider(ColliderState& cs) {
    Collider* c = cs.collider;
    Transform* t = c->GetTransform();
    // The comparison is skipped when a rebuild is due anyway.
    if (!cs.dirty && cs.attached) {
        ColliderShape shape = c->GetShape();
        Vector3 scale = AbsScale(t);
        if (!SameShape(shape, cs.built, cs.builtPoints) || !Near(scale, cs.builtScale, 1e-5f) ||
            c->isTrigger != cs.builtTrigger || AncestorsChanged(cs))
            cs.dirty = true;
    }
    if (cs.dirty) {
        if (cs.attached) Detach(cs);
        Attach(cs);
        return;
    }
    // A new layer needs no new shape. It is enough to drop the cached pairs, on the collider's own
    // object or on the whole body it is part of.
    const int layer = c->GetGameObject()->GetLayer();
    if (layer != cs.layer) {
        cs.layer = layer;
        if (cs.object)
            RefreshPairs(cs.object.get());
        else if (cs.body && cs.body->inWorld)
            RefreshPairs(cs.body->body.get());
    }
    // Parts on the body's own object only move with their centre and scale, checked above.
    if (cs.part >= 0 && cs.body && !cs.body->partsDirty &&
        cs.body->rb->GetGameObject() != c->GetGameObject()) {
        BodyState& b = *cs.body;
        // Catches a child that moved relative to its body. The local pose is computed from world
        // poses, which brings rounding while the body travels; the tolerance keeps that from
        // counting as a move.
        btTransform local = PartLocal(cs, b);
        if (!Near(local, cs.local)) {
            cs.local = local;
            // A direct body has no compound child to move. Its only part is no longer at the
            // body's origin, so it is rebuilt with a compound.
            if (b.direct) {
                b.partsDirty = true;
            } else {
                b.compound->updateChildTransform(cs.part, local, true);
                if (b.inWorld) _dynamics.updateSingleAabb(b.body.get());
                b.body->activate(true);
            }
        }
    }
}

void Simulation::SyncOwnObject(ColliderState& cs) {
    btCollisionObject* obj = cs.object.get();
    const Transform* t = cs.collider->GetTransform();
    // Runs after SyncBody and serves static colliders and triggers, which have objects of their
    // own. Body parts have none and are placed through the compound.
    Vector3 p = t->TransformPoint(cs.built.center);
    Quaternion q = t->GetRotation();
    const bool moved = p != cs.position || q != cs.rotation;
    if (moved) {
        cs.position = p;
        cs.rotation = q;
        // Wakes the neighbours at the old place, so that what rested there falls, and again below
        // at the new place, so that what is there meets the collider. For triggers on a body this
        // is left out.
        if (!cs.body) WakeAround(obj);
        obj->setWorldTransform(ToBt(p, q));
        obj->setInterpolationWorldTransform(obj->getWorldTransform());
        _dynamics.updateSingleAabb(obj);
        if (!cs.body) WakeAround(obj);
    }
    if (cs.body) {
        // A trigger riding on a body sleeps with it.
        const bool awake = moved || (cs.body->inWorld && cs.body->body->isActive());
        const int want = awake ? ACTIVE_TAG : ISLAND_SLEEPING;
        if (obj->getActivationState() != want) obj->setActivationState(want);
    }
}

// ---- bodies ---------------------------------------------------------------------------

void Simulation::RemoveBodyFromWorld(BodyState& b) {
    // Neighbours are woken before the removal, while the body still has a broadphase handle;
    // AddBodyToWorld does it after adding for the same reason.
    if (!b.inWorld) return;
    WakeAround(b.body.get());
    _dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void Simulation::AddBodyToWorld(BodyState& b) {
    if (b.inWorld) return;
    _dynamics.addRigidBody(b.body.get(), 1, -1);
    b.inWorld = true;
    b.body->activate(true);
    WakeAround(b.body.get());
}

void Simulation::RebuildBody(BodyState& b) {
    // The body leaves the world because its cached pairs hold algorithms made for the old shape.
    RemoveBodyFromWorld(b);
    for (ColliderState* cs : b.parts)
        cs->local = PartLocal(*cs, b);
    // A single part sitting exactly at the body's origin is used as the body's shape without a
    // compound. Bullet then picks the algorithm by the part's own type, such as the sphere against
    // box one registered in the constructor.
    b.direct = b.parts.size() == 1 && IsIdentity(b.parts[0]->local);
    auto compound = std::make_unique<btCompoundShape>(false, int(b.parts.size()));
    if (b.direct) {
        b.body->setCollisionShape(b.parts[0]->shape.get());
    } else {
        for (ColliderState* cs : b.parts)
            compound->addChildShape(cs->local, cs->shape.get());
        b.body->setCollisionShape(compound.get());
    }
    // Frees the old compound only now that the body points at its new shape.
    b.compound = std::move(compound);
    // Comes after the shape is set, since the inertia is measured from it.
    WriteInertia(b);
    b.partsDirty = false;
    AddBodyToWorld(b);
}

void Simulation::WriteInertia(BodyState& b) {
    btRigidBody& body = *b.body;
    // Read before setMassProps, which marks a body of mass 0 as static. Writing this value back
    // below removes that mark again, so a kinematic body stays kinematic.
    int flags = body.getCollisionFlags();
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        // Without a shape to measure, the body turns like a cube with edges of 1, whose inertia is
        // mass * (1 + 1) / 12: 6 kg gives 1 about each axis.
        if (b.parts.empty())
            inertia.setValue(b.mass / 6.0f, b.mass / 6.0f, b.mass / 6.0f);
        else
            body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        body.setMassProps(b.mass, inertia);
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    // A factor of 0 keeps contacts and torque impulses from turning the body.
    body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    const Simulation& sim = *b.sim;
    // Bullet turns this acceleration into a force using the body's mass, so the mass must be set
    // first.
    body.setGravity(b.gravity && !b.kinematic ? ToBt(sim._gravity) : btVector3(0, 0, 0));
}

void Simulation::ApplySettings(BodyState& b) {
    const Rigidbody& rb = *b.rb;
    float mass = rb.mass;
    // Written as a negation so that NaN is caught as well. The tiny mass used instead is also what
    // b.mass remembers, so an unchanged bad value passes the comparison below and causes no
    // further work.
    if (!(mass > 0.0f)) {
        if (!b.massErrorLogged)
            Log::Error("Rigidbody on '" + rb.GetGameObject()->GetName() +
                       "' has a mass of 0 or less; give it a positive mass");
        b.massErrorLogged = true;
        mass = 1e-7f;
    }
    const bool kinematicChanged = rb.isKinematic != b.kinematic;
    if (!kinematicChanged && mass == b.mass && rb.useGravity == b.gravity &&
        rb.freezeRotation == b.freezeRotation)
        return;
    b.mass = mass;
    b.gravity = rb.useGravity;
    b.freezeRotation = rb.freezeRotation;
    b.kinematic = rb.isKinematic;
    if (kinematicChanged) {
        // A body changing between kinematic and simulated starts from rest, with new pair rules.
        const bool wasInWorld = b.inWorld;
        // Taking the body out drops its cached pairs, and WriteInertia sets the new flags before
        // it goes back in. A body that was not in the world yet stays out until RebuildBody.
        RemoveBodyFromWorld(b);
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        WriteInertia(b);
        if (wasInWorld) AddBodyToWorld(b);
    } else {
        WriteInertia(b);
    }
    // The angular factor only blocks new spin; what the body already has must be taken away here.
    if (b.freezeRotation) b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->activate(true);
}

void Simulation::Teleport(BodyState& b, const Vector3& position, const Quaternion& rotation,
                          bool writeTransform) {
    // Wakes what lies around the old place, and below what lies around the new one. Moving both
    // Bullet poses together means no velocity is read out of the jump.
    if (b.inWorld) WakeAround(b.body.get());
    btTransform tr = ToBt(position, glm::normalize(rotation));
    b.body->setWorldTransform(tr);
    b.body->setInterpolationWorldTransform(tr);
    b.body->activate(true);
    if (b.inWorld) {
        _dynamics.updateSingleAabb(b.body.get());
        WakeAround(b.body.get());
    }
    if (writeTransform) {
        Transform* t = b.rb->GetTransform();
        t->SetPositionAndRotation(position, rotation);
        // Read back rather than copied from the arguments, because the transform may return
        // slightly rounded values. SyncBody compares exactly and would take the difference for a
        // move by the user.
        b.position = t->GetPosition();
        b.rotation = t->GetRotation();
    }
}

void Simulation::SyncBody(BodyState& b, bool stepping) {
    ApplySettings(b);
    Transform* t = b.rb->GetTransform();
    Vector3 p = t->GetPosition();
    Quaternion q = t->GetRotation();
    // b.position and b.rotation are the pose last exchanged with the transform, so any difference
    // means that something else moved it.
    if (p != b.position || q != b.rotation) {
        b.position = p;
        b.rotation = q;
        if (b.kinematic) {
            // Carried, not teleported: the simulation gives it the velocity of the move.
            b.body->setWorldTransform(ToBt(p, q));
            b.body->activate(true);
            if (b.inWorld) _dynamics.updateSingleAabb(b.body.get());
        } else {
            Teleport(b, p, q, false);
        }
    }
    // Pending moves from MovePosition and MoveRotation wait for a step; a query in between sees
    // the body where it was.
    if (!stepping) return;
    b.movedThisStep = false;
    if (!b.hasMove && !b.hasTurn) return;
    const btTransform& now = b.body->getWorldTransform();
    // With only one of the two requested, the other half of the pose is kept from the body.
    Vector3 tp = b.hasMove ? b.movePosition : ToVec(now.getOrigin());
    Quaternion tq = b.hasTurn ? glm::normalize(b.moveRotation) : ToQuat(now.getRotation());
    b.hasMove = b.hasTurn = false;
    b.movedThisStep = true;
    if (b.kinematic) {
        // Only the world pose is set. Bullet works out the velocity from the pose it had before:
        // 0.1 units in a step of 0.02 s gives 5 units per second, which is what pushes touching
        // bodies.
        b.body->setWorldTransform(ToBt(tp, tq));
        b.body->activate(true);
        if (b.inWorld) _dynamics.updateSingleAabb(b.body.get());
    } else {
        // The transform is left alone here; movedThisStep makes WriteBack update it after the
        // step.
        Teleport(b, tp, tq, false);
    }
}

void Simulation::WriteBack() {
    for (auto& bp : _bodies) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        const bool active = b.body->isActive();
        // The step in which a body falls asleep still counts through wasActive, so its final pose
        // reaches the transform. A kinematic body takes its pose from the transform and is written
        // only after a requested move. Bodies at rest are skipped.
        const bool write = (!b.kinematic && (active || b.wasActive)) || b.movedThisStep;
        b.wasActive = active;
        b.movedThisStep = false;
        if (!write) continue;
        const btTransform& tr = b.body->getWorldTransform();
        Transform* t = b.rb->GetTransform();
        t->SetPositionAndRotation(ToVec(tr.getOrigin()), ToQuat(tr.getRotation()));
        // Read back for the same reason as in Teleport, or the next Sync would treat the
        // simulation's own result as a teleport.
        b.position = t->GetPosition();
        b.rotation = t->GetRotation();
    }
}

// ---- joints -----------------------------------------------------------------------------

void Simulation::BuildJoint(JointState& js) {
    // Starts from nothing, as BreakJoint may mark the joint dirty; the flag is cleared afterwards.
    // The settings are recorded first so that Sync can notice later changes even if building
    // fails.
    BreakJoint(js);
    FixedJoint* j = js.joint;
    js.builtConnected = j->connectedBody.Get();
    js.builtCollision = j->enableCollision;
    js.dirty = false;
    auto* own = j->GetComponent<Rigidbody>();
    BodyState* a = own ? own->_state : nullptr;
    if (!a) {
        if (!js.errorLogged)
            Log::Error("FixedJoint on '" + j->GetGameObject()->GetName() +
                       "' needs an enabled Rigidbody on the same object");
        // Besides silencing the message, this stops Sync from retrying at every step. The joint
        // gets another chance when it is marked dirty, which AddBody does for all joints.
        js.errorLogged = true;
        return;
    }
    Rigidbody* other = js.builtConnected;
    BodyState* b = other ? other->_state : nullptr;
    if (other && !b) return; // the connected body is inactive; the joint waits for it
    if (b == a) {
        if (!js.errorLogged)
            Log::Error("FixedJoint on '" + j->GetGameObject()->GetName() +
                       "' is connected to its own Rigidbody; connect it to another body");
        js.errorLogged = true;
        return;
    }
    const btTransform& ta = a->body->getWorldTransform();
    // The joint holds the relative pose found at this moment. With a at x = 3 and b at x = 1, both
    // unturned, frame B is an offset of 2. Without a second body, the frame is the world pose of a
    // and the anchor is Bullet's fixed body.
    btTransform frameB = b ? b->body->getWorldTransform().inverse() * ta : ta;
    btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();
    js.constraint = std::make_unique<btFixedConstraint>(*a->body, rbB, btTransform::getIdentity(), frameB);
    _dynamics.addConstraint(js.constraint.get(), !js.builtCollision);
    js.a = a;
    js.b = b;
    a->joints.push_back(&js);
    a->body->activate(true);
    if (b) {
        b->joints.push_back(&js);
        b->body->activate(true);
        // Contacts already made between the two must go now that they may not collide.
        if (!js.builtCollision) {
            if (a->inWorld) RefreshPairs(a->body.get());
            if (b->inWorld) RefreshPairs(b->body.get());
        }
    }
}

void Simulation::BreakJoint(JointState& js) {
    // The constraint leaves the world before it is freed, and both bodies are woken because it may
    // have been all that held them. The dirty flag lets a later step rebuild the joint.
    if (!js.constraint) return;
    _dynamics.removeConstraint(js.constraint.get());
    js.constraint.reset();
    for (BodyState* b : {js.a, js.b}) {
        if (!b) continue;
        std::erase(b->joints, &js);
        b->body->activate(true);
    }
    js.a = js.b = nullptr;
    js.dirty = true;
}

// ---- pairs and waking ---------------------------------------------------------------------

bool Simulation::PairAllowed(const ColliderState& a, const ColliderState& b) const {
    // The mask keeps the shift within 0 to 31. For layers 2 and 5 this reads bit 5 of row 2.
    if (!((_layerCollides[a.layer & 31] >> (b.layer & 31)) & 1u)) return false;
    return _ignored.empty() || !_ignored.count(PairKey(a.collider, b.collider)); // asked for every pair
}

namespace {
// The collider an object stands for as a whole: its own collider, or a body's only part.
const ColliderState* SingleCollider(const btCollisionObject* o) {
    if (o->getUserIndex() == ColliderOwner) return static_cast<const ColliderState*>(o->getUserPointer());
    // A body of several parts gives null, which sends the decision to ChildPairAllowed.
    if (o->getUserIndex() != BodyOwner) return nullptr;
    auto* b = static_cast<const BodyState*>(o->getUserPointer());
    return b->direct && b->parts.size() == 1 ? b->parts[0] : nullptr;
}

bool Simulated(const btCollisionObject* o) {
    return o->getUserIndex() == BodyOwner && !static_cast<const BodyState*>(o->getUserPointer())->kinematic;
}
} // namespace

bool Simulation::ObjectsMayTouch(const btCollisionObject* oa, const btCollisionObject* ob) const {
    if (BodyOf(oa) == BodyOf(ob)) return false; // two static colliders, or parts of one body
    const ColliderState* ca = SingleCollider(oa);
    const ColliderState* cb = SingleCollider(ob);
    // A trigger has an object of its own, so SingleCollider finds it. Triggers are exempt from the
    // rule below, which lets a kinematic body report entering one.
    const bool trigger = (ca && ca->builtTrigger) || (cb && cb->builtTrigger);
    // Solid pairs matter only when something on them is simulated.
    if (!trigger && !Simulated(oa) && !Simulated(ob)) return false;
    // Bodies of several parts are decided per part.
    return !ca || !cb || PairAllowed(*ca, *cb);
}

void Simulation::RefreshPairs(btCollisionObject* o) {
    if (!o->getBroadphaseHandle()) return;
    // Removes the algorithms and contact points cached for this object, so the pairs are judged
    // afresh. Without this, old points would linger, because the algorithm of a pair that is now
    // refused no longer runs.
    _dynamics.getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &_dispatcher);
    // A pair of two sleeping objects is not looked at, so a rule change would go unnoticed until
    // something else woke them.
    if (!o->isStaticObject()) o->activate(true);
    WakeAround(o);
}

void Simulation::WakeAround(const btCollisionObject* o) {
    // An object outside the world has no handle and is ignored. The box is taken from the current
    // pose, so callers that move an object call this both before and after. The object itself is
    // among those woken unless it is static.
    if (!o->getBroadphaseHandle() || !o->getCollisionShape()) return;
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    lo -= btVector3(WakeSlack, WakeSlack, WakeSlack);
    hi += btVector3(WakeSlack, WakeSlack, WakeSlack);
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Returning true carries on with the next object; static ones have nothing to wake.
            if (obj->isStaticObject()) return true;
            if (obj->getUserIndex() == ColliderOwner) {
                // An object of this kind that is not static is a trigger riding on a body; the
                // body is woken with it, or SyncOwnObject would put the trigger back to sleep.
                obj->setActivationState(ACTIVE_TAG);
                BodyState* b = static_cast<ColliderState*>(obj->getUserPointer())->body;
                if (b) b->body->activate(true);
            } else {
                obj->activate(true);
            }
            return true;
        }
    } waker;
    _broadphase.aabbTest(lo, hi, waker);
}

// ---- frame ------------------------------------------------------------------------------------

void Simulation::Sync(SyncMode mode) {
    // The order matters: checking colliders marks bodies whose parts changed, rebuilding settles
    // their shapes, then poses are taken over, then separate objects follow with the activity of
    // their bodies. Joints come last because they fix the relative pose they find.
    const bool stepping = mode == SyncMode::Step;
    // Shapes, scales and parents are checked fully before steps; queries only place new colliders.
    for (size_t i = 0; i < _colliders.size(); ++i) {
        ColliderState& cs = *_colliders[i];
        if (mode != SyncMode::Query || cs.dirty || !cs.attached) CheckCollider(cs);
    }
    for (auto& b : _bodies)
        if (b->partsDirty) RebuildBody(*b);
    for (auto& b : _bodies)
        SyncBody(*b, stepping);
    for (auto& cs : _colliders)
        if (cs->object) SyncOwnObject(*cs);
    if (mode == SyncMode::Query) return;
    for (size_t i = 0; i < _joints.size(); ++i) {
        JointState& js = *_joints[i];
        if (js.joint->connectedBody.Get() != js.builtConnected ||
            js.joint->enableCollision != js.builtCollision)
            js.dirty = true;
        // A joint waiting for an inactive connected body has logged no error and is tried again
        // each time. One that failed with an error waits until it is marked dirty.
        if (js.dirty || (!js.constraint && !js.errorLogged)) BuildJoint(js);
    }
}

void Simulation::Step(float dt) {
    Sync(SyncMode::Step);
    for (auto& bp : _bodies) {
        BodyState& b = *bp;
        if (!b.inWorld || b.kinematic) continue;
        btRigidBody& body = *b.body;
        if (body.isActive()) {
            const Rigidbody& rb = *b.rb;
            btVector3 v = body.getLinearVelocity();
            // Spin gathered for this step is added before the drag and scaled by the angular
            // factor, so a body with frozen rotation gets none.
            btVector3 w =
                body.getAngularVelocity() + ToBt(b.angularAcceleration * dt) * body.getAngularFactor();
            // Drag 2 with a step of 0.02 s leaves 0.96 of the speed. From drag * dt = 1 upward the
            // body stops instead of reversing.
            if (rb.drag > 0.0f) v *= std::max(0.0f, 1.0f - rb.drag * dt);
            if (rb.angularDrag > 0.0f) w *= std::max(0.0f, 1.0f - rb.angularDrag * dt);
            body.setLinearVelocity(v);
            body.setAngularVelocity(w);
        }
        // Cleared for sleeping bodies too, so that it acts for one step only.
        b.angularAcceleration = Vec3::zero;
        // Kept from before the solver changes it, as after the step the speed already includes the
        // bounce.
        b.velocityBefore = ToVec(body.getLinearVelocity());
    }
    // With 0 substeps Bullet advances once by exactly dt, without its own accumulator or
    // interpolation.
    _dynamics.stepSimulation(dt, 0, dt);
    _aabbsStale = true;
    // Transforms are written before the handlers run, so these see the poses after the step.
    // Contacts are gathered first as well, because handlers may remove colliders.
    WriteBack();
    _contacts.Gather(_dispatcher);
    Dispatch();
}

namespace {

bool IsPlainCollider(const Collider* c) {
    // Compares exact types: a class derived from one of these may handle contacts itself and is
    // not plain.
    const std::type_info& t = typeid(*c);
    return t == typeid(BoxCollider) || t == typeid(SphereCollider) || t == typeid(CapsuleCollider) ||
           t == typeid(MeshCollider);
}

// Whether a component may handle contacts: everything but the engine's own physics components.
bool Listens(const Component* c, const ColliderState& self) {
    // The collider and its body have the answer stored from registration; the type is looked up
    // only for other components.
    if (c == self.collider) return !self.plainType;
    // Every object has one; counting it would build every contact's report for nobody.
    if (c == c->GetTransform()) return false;
    if (self.body && c == self.body->rb) return !self.body->plainType;
    const std::type_info& t = typeid(*c);
    if (t == typeid(Rigidbody) || t == typeid(FixedJoint)) return false;
    return !(dynamic_cast<const Collider*>(c) && IsPlainCollider(static_cast<const Collider*>(c)));
}

} // namespace

void Simulation::Dispatch() {
    const auto& points = _contacts.Points();
    std::vector<Component*> recipients;
    // Reused for all events, so its contact list keeps its memory.
    Collision collision;

    auto gather = [&](Collider* self) {
        // The list is completed before any handler runs, since a handler may add or remove
        // components. A collider on a child reports to its own object and also to the body's
        // object.
        recipients.clear();
        const ColliderState& cs = *self->_state;
        GameObject* go = self->GetGameObject();
        for (const auto& c : go->Components())
            if (c->IsActiveAndEnabled() && Listens(c.get(), cs)) recipients.push_back(c.get());
        if (cs.body && cs.body->rb->GetGameObject() != go)
            for (const auto& c : cs.body->rb->GetGameObject()->Components())
                if (c->IsActiveAndEnabled() && Listens(c.get(), cs)) recipients.push_back(c.get());
    };
    auto live = [](Collider* c) { return c && c->_state; };

    for (int group = 0; group < ContactTracker::EventGroups; ++group) {
        const auto& events = _contacts.Events(group);
        for (size_t i = 0; i < events.size(); ++i) {
            const ContactTracker::Event& e = events[i];
            for (int side = 0; side < 2; ++side) {
                Collider* self = side == 0 ? _contacts.A(e) : _contacts.B(e);
                Collider* other = side == 0 ? _contacts.B(e) : _contacts.A(e);
                // A collider disabled or destroyed (also by an earlier callback) hears nothing more.
                if (!live(self) || !live(other)) break;
                gather(self);
                if (recipients.empty()) continue;
                if (e.trigger) {
                    for (Component* c : recipients) {
                        // Checked again for each recipient because an earlier handler may have
                        // disabled or destroyed it.
                        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
                        Log::Guarded([&] {
                            if (e.kind == ContactTracker::Kind::Enter)
                                c->OnTriggerEnter(other);
                            else if (e.kind == ContactTracker::Kind::Stay)
                                c->OnTriggerStay(other);
                            else
                                c->OnTriggerExit(other);
                        });
                    }
                    continue;
                }
                // Impulse and normals are stored as the first collider sees them and turned round
                // for the second.
                const float sign = side == 0 ? 1.0f : -1.0f;
                collision.collider = other;
                collision.rigidbody = other->_state->body ? other->_state->body->rb : nullptr;
                // The other collider's velocity minus the receiver's own. If A moves at 3 towards
                // a resting B, A is told -3 and B is told 3 along that axis.
                collision.relativeVelocity =
                    side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                collision.impulse = e.impulse * sign;
                collision.contacts.clear();
                for (size_t k = 0; k < e.pointCount; ++k) {
                    // A copy, because the shared point is needed unchanged for the other side. The
                    // swap below makes thisCollider the receiver's own.
                    ContactPoint cp = points[e.firstPoint + k];
                    cp.normal *= sign;
                    if (side == 1) std::swap(cp.thisCollider, cp.otherCollider);
                    collision.contacts.push_back(cp);
                }
                for (Component* c : recipients) {
                    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
                    Log::Guarded([&] {
                        if (e.kind == ContactTracker::Kind::Enter)
                            c->OnCollisionEnter(collision);
                        else if (e.kind == ContactTracker::Kind::Stay)
                            c->OnCollisionStay(collision);
                        else
                            c->OnCollisionExit(collision);
                    });
                }
            }
        }
    }
}

// ---- queries --------------------------------------------------------------------------------------

void Simulation::PrepareQuery() {
    Sync(SyncMode::Query);
    // A step moves bodies without leaving their boxes up to date. Refreshing them at the first
    // query spares steps that no query follows.
    if (_aabbsStale) {
        _dynamics.updateAabbs();
        _aabbsStale = false;
    }
}

namespace {

struct QueryFilter {
    int layerMask;
    bool hitTriggers;
    bool Accepts(const ColliderState* cs) const {
        // Uses the trigger flag and layer recorded at the last collider check, not the component's
        // present values.
        if (!cs) return false;
        if (cs->builtTrigger && !hitTriggers) return false;
        return Physics::LayerInMask(cs->layer, layerMask);
    }
};

int ChildIndex(const btCollisionWorld::LocalRayResult& r) {
    // For a compound, Bullet reports the child's number in this field. Without shape information
    // the result is -1, which ColliderOf resolves to the first part.
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    float length;
    QueryFilter filter;
    bool all;
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj->getUserIndex() == ColliderOwner)
            return filter.Accepts(static_cast<ColliderState*>(obj->getUserPointer()));
        // A body is let through whole because its parts may lie on different layers;
        // addSingleResult filters by the part that was hit.
        return obj->getUserIndex() == BodyOwner;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderState* cs = Simulation::ColliderOf(r.m_collisionObject, ChildIndex(r));
        // Leaving the fraction as it was makes the ray go on, so a rejected collider does not hide
        // what lies behind it.
        if (!filter.Accepts(cs)) return m_closestHitFraction;
        // A local normal is only rotated into the world; the object's position does not apply to a
        // direction.
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = ToVec(from.lerp(to, r.m_hitFraction));
        hit.normal = Vec3::Normalized(ToVec(n));
        hit.distance = r.m_hitFraction * length;
        hit.collider = cs->collider;
        hit.rigidbody = cs->body ? cs->body->rb : nullptr;
        if (all) {
            hits.push_back(hit);
            m_collisionObject = r.m_collisionObject;
            // The ray is not shortened when all hits are wanted, so farther ones are still
            // reported.
            return m_closestHitFraction;
        }
        if (hits.empty())
            hits.push_back(hit);
        else
            hits[0] = hit;
        m_collisionObject = r.m_collisionObject;
        // Shortens the ray to this hit. Bullet then reports only nearer ones, so a later hit can
        // simply replace the stored one.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

} // namespace

static bool CastRay(btDiscreteDynamicsWorld& dynamics, btBroadphaseInterface& broadphase, const Ray& ray,
                    float maxDistance, RayCollector& cb) {
    Vector3 dir = Vec3::Normalized(ray.direction);
    // Written so that a NaN distance is refused as well. An infinite distance is accepted, since
    // the length is cut down below.
    if (dir == Vec3::zero || !(maxDistance > 0.0f) || !std::isfinite(ray.origin.x) ||
        !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z))
        return false;
    // Clip the ray to the space holding colliders; this keeps "unlimited" rays precise.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    if (lo.x() > hi.x()) return false;
    float reach = 0.0f;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the corner: 5 is binary 101 and takes high x, low y and high
        // z.
        Vector3 corner{(i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z()};
        reach = std::max(reach, glm::length(corner - ray.origin));
    }
    // No collider lies beyond the farthest corner. In a space from -10 to 10 on each axis, a ray
    // from the centre has a reach of 17.32 and is cut to 18.32; a shorter maxDistance is kept.
    float length = std::min(maxDistance, reach + 1.0f);
    cb.from = ToBt(ray.origin);
    cb.to = ToBt(ray.origin + dir * length);
    // Hit fractions are turned back into distances with the clipped length, not with maxDistance.
    cb.length = length;
    dynamics.rayTest(cb.from, cb.to, cb);
    return true;
}

bool Simulation::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask,
                         bool hitTriggers) {
    PrepareQuery();
    RayCollector cb;
    cb.filter = {layerMask, hitTriggers};
    cb.all = false;
    if (!CastRay(_dynamics, _broadphase, ray, maxDistance, cb) || cb.hits.empty()) return false;
    // The caller's hit is left untouched when nothing was struck, and may be null when only the
    // answer matters.
    if (hit) *hit = cb.hits[0];
    return true;
}

std::vector<RaycastHit> Simulation::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                               bool hitTriggers) {
    PrepareQuery();
    RayCollector cb;
    cb.filter = {layerMask, hitTriggers};
    cb.all = true;
    if (!CastRay(_dynamics, _broadphase, ray, maxDistance, cb)) return {};
    // Bullet reports hits in the order it walks its tree, not by distance. Hits at equal distance
    // keep that order.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // The list is a member of a local object, so it would be copied without the explicit move.
    return std::move(cb.hits);
}

// ---- filtering and settings ---------------------------------------------------------------------

void Simulation::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    const uint64_t key = PairKey(a, b);
    // Returns when the rule was already as asked, so that repeated calls do not clear contacts or
    // wake bodies.
    if (ignore ? !_ignored.insert(key).second : _ignored.erase(key) == 0) return;
    for (Collider* c : {a, b}) {
        ColliderState* cs = c->_state;
        // The rule is stored by id and needs no state, so it can be set for a collider that is not
        // registered; there is just no pair to refresh yet.
        if (!cs || !cs->attached) continue;
        if (cs->object)
            RefreshPairs(cs->object.get());
        else if (cs->body && cs->body->inWorld)
            RefreshPairs(cs->body->body.get());
    }
}

bool Simulation::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    return a && b && _ignored.count(PairKey(a, b));
}

void Simulation::IgnoreLayerCollision(int l1, int l2, bool ignore) {
    if (l1 < 0 || l1 > 31 || l2 < 0 || l2 > 31) {
        Log::Error("IgnoreLayerCollision: layers must be between 0 and 31");
        return;
    }
    // One row is enough to detect a change because both are kept symmetric: for layers 2 and 5,
    // bit 5 of row 2 and bit 2 of row 5 change together.
    const uint32_t before = _layerCollides[l1];
    if (ignore) {
        _layerCollides[l1] &= ~(1u << l2);
        _layerCollides[l2] &= ~(1u << l1);
    } else {
        _layerCollides[l1] |= 1u << l2;
        _layerCollides[l2] |= 1u << l1;
    }
    if (before == _layerCollides[l1]) return;
    for (auto& cs : _colliders) {
        // Only colliders on one of the two layers can have pairs that the change affects.
        if (cs->layer != l1 && cs->layer != l2) continue;
        if (cs->object)
            RefreshPairs(cs->object.get());
        else if (cs->body && cs->body->inWorld)
            RefreshPairs(cs->body->body.get());
    }
}

bool Simulation::GetIgnoreLayerCollision(int l1, int l2) const {
    if (l1 < 0 || l1 > 31 || l2 < 0 || l2 > 31) return false;
    return !((_layerCollides[l1] >> l2) & 1u);
}

void Simulation::SetGravity(const Vector3& g) {
    _gravity = g;
    _dynamics.setGravity(ToBt(g));
    // Bodies do not follow the world's gravity, so each one gets the new value through
    // WriteInertia, which reads _gravity. Sleeping bodies are woken, or they would stay where they
    // rest under the old gravity.
    for (auto& b : _bodies) {
        WriteInertia(*b);
        b->body->activate(true);
    }
}

// At least one iteration is kept, so contacts and joints are still solved when 0 or less is asked
// for.
void Simulation::SetSolverIterations(int n) { _dynamics.getSolverInfo().m_numIterations = std::max(1, n); }

} // namespace eng::physics_detail
