#pragma once
// Internals of the physics module: the Bullet world and what each component
// keeps in it. Included only by the physics sources.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace eng {
class FixedJoint;
class Rigidbody;
class Transform;
class World;
} // namespace eng

namespace eng::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion ToQuat(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

class Simulation;
struct BodyState;
struct JointState;

// Tags in btCollisionObject::getUserIndex() telling what the user pointer is.
enum OwnerTag : int { ColliderOwner = 1, BodyOwner = 2 };
// Tag in btCollisionShape::getUserIndex() of shapes made for colliders.
inline constexpr int ColliderShapeTag = 7;

struct ColliderState {
    Simulation* sim = nullptr;
    Collider* collider = nullptr;
    Ref<Collider> ref;
    BodyState* body = nullptr;                 // attached body; none for a static collider
    std::unique_ptr<btCollisionShape> shape;   // scaled to the transform; none for an unusable shape
    std::unique_ptr<btCollisionObject> object; // own object: static colliders and triggers on bodies
    int part = -1;                             // index among the body's solid parts
    ColliderShape built;                       // what the shape was made from
    std::vector<Vector3> builtPoints;
    Vector3 builtScale{1, 1, 1};
    bool builtTrigger = false;
    int layer = 0;
    Vector3 position{0, 0, 0}; // last world pose given to the own object
    Quaternion rotation{1, 0, 0, 0};
    btTransform local = btTransform::getIdentity(); // pose relative to the body (parts)
    std::vector<const Transform*> ancestors;        // parent chain when attached
    bool attached = false;                          // placed as part, follower or static object
    bool dirty = true;                              // attachment and shape to be worked out again
    bool shapeErrorLogged = false;
    bool plainType = false; // exactly an engine collider class (never handles contacts)
    int id = 0;             // the collider's instance id: pairs are keyed and ordered by it
    size_t index = 0;       // in Simulation::_colliders
};

struct BodyState {
    Simulation* sim = nullptr;
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderState*> parts;    // solid colliders, in compound child order
    std::vector<ColliderState*> triggers; // trigger colliders riding along
    std::vector<JointState*> joints;      // joints holding this body
    bool direct = false;                  // the single part's shape is the body's shape
    bool inWorld = false;
    bool partsDirty = true;
    // settings as applied to Bullet
    float mass = 1.0f;
    bool kinematic = false;
    bool gravity = true;
    bool freezeRotation = false;
    bool massErrorLogged = false;
    bool wasActive = false;
    bool plainType = false; // exactly Rigidbody (never handles contacts)
    // last transform pose seen or written
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    bool hasMove = false, hasTurn = false, movedThisStep = false;
    Vector3 movePosition{0, 0, 0};
    Quaternion moveRotation{1, 0, 0, 0};
    Vector3 angularAcceleration{0, 0, 0}; // AddTorque(Acceleration), applied in the next step
    Vector3 velocityBefore{0, 0, 0};      // linear velocity before the step (for contacts)
    size_t index = 0;                     // in Simulation::_bodies
};

struct JointState {
    Simulation* sim = nullptr;
    FixedJoint* joint = nullptr;
    std::unique_ptr<btFixedConstraint> constraint;
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    Rigidbody* builtConnected = nullptr;
    bool builtCollision = false;
    bool dirty = true;
    bool errorLogged = false;
    size_t index = 0;
};

// Decides which pairs Bullet looks at: object-level rules here, per-part
// rules in the compound child callbacks.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, Simulation* sim)
        : btCollisionDispatcher(config)
        , _sim(sim) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    Simulation* _sim;
};

class BroadphaseFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Enter/stay/exit bookkeeping of touching collider pairs.
class ContactTracker {
public:
    enum class Kind { Exit, Enter, Stay };
    struct Event {
        Kind kind = Kind::Stay;
        bool trigger = false;
        size_t pair = 0;      // enters and stays: index in the tracked pairs
        Ref<Collider> ea, eb; // exits: the pair just ended
        Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
        Vector3 impulse{0, 0, 0};              // on a
        size_t firstPoint = 0, pointCount = 0; // in Points(), seen from a
    };

    // Reads the touching pairs out of Bullet's contact manifolds after a step.
    void Gather(btDispatcher& dispatcher);
    // The events of the last Gather in groups: exits, then enters, then stays; triggers first in each.
    static constexpr int EventGroups = 6;
    const std::vector<Event>& Events(int group) const { return _buckets[group]; }
    const std::vector<ContactPoint>& Points() const { return _points; }
    // The two colliders of an event; none once either is gone or forgotten.
    Collider* A(const Event& e) const { return e.kind == Kind::Exit ? e.ea.Get() : _pairs[e.pair].a.Get(); }
    Collider* B(const Event& e) const { return e.kind == Kind::Exit ? e.eb.Get() : _pairs[e.pair].b.Get(); }
    // Ends a collider's pairs without exits (disabled or destroyed); safe while events are sent.
    void Forget(const Collider* c);

private:
    struct Pair {
        uint64_t key;
        Ref<Collider> a, b;
        bool trigger = false;
        bool forgotten = false;
    };
    struct Touch {
        uint64_t key;
        ColliderState* a;
        ColliderState* b;
        bool trigger;
        Vector3 impulse;
        size_t firstPoint, pointCount;
    };
    void AddEvent(Kind kind, bool trigger, size_t pair, const Touch* touch);
    void AddExit(Pair& pair);
    void MergeDuplicateTouches();

    std::vector<Pair> _pairs, _nextPairs; // sorted by key
    std::vector<Touch> _touches;
    std::vector<ContactPoint> _points;
    std::vector<Event> _buckets[EventGroups];
};

class Simulation {
public:
    Simulation();
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Registration (from the components' OnEnable/OnDisable/OnDestroy)
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ForgetCollider(const Collider* c);
    void AddJoint(FixedJoint* j);
    void RemoveJoint(FixedJoint* j);

    // Frame
    // Step: everything, pending moves included; Full: everything else; Query: poses and new colliders.
    enum class SyncMode { Query, Full, Step };
    void Sync(SyncMode mode);
    void Step(float dt);

    // Body operations
    void ApplySettings(BodyState& b);
    void Teleport(BodyState& b, const Vector3& position, const Quaternion& rotation, bool writeTransform);
    static void WriteInertia(BodyState& b);

    // Queries
    bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask, bool hitTriggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers);

    // Filtering
    bool PairAllowed(const ColliderState& a, const ColliderState& b) const;
    bool ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const;
    void IgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;
    void IgnoreLayerCollision(int l1, int l2, bool ignore);
    bool GetIgnoreLayerCollision(int l1, int l2) const;

    Vector3 GetGravity() const { return _gravity; }
    void SetGravity(const Vector3& g);
    void SetSolverIterations(int n);

    // The collider a contact or ray hit on an object (and compound child index) stands for.
    static ColliderState* ColliderOf(const btCollisionObject* o, int childIndex);
    static BodyState* BodyOf(const btCollisionObject* o);

private:
    void Attach(ColliderState& cs);
    void Detach(ColliderState& cs);
    void CheckCollider(ColliderState& cs);
    bool AncestorsChanged(const ColliderState& cs) const;
    void BuildShape(ColliderState& cs, const ColliderShape& shape, const Vector3& scale);
    btTransform PartLocal(const ColliderState& cs, const BodyState& b) const;
    void RebuildBody(BodyState& b);
    void SyncBody(BodyState& b, bool stepping);
    void SyncOwnObject(ColliderState& cs);
    void BuildJoint(JointState& js);
    void BreakJoint(JointState& js);
    void RefreshPairs(btCollisionObject* o);
    void WakeAround(const btCollisionObject* o);
    void RemoveBodyFromWorld(BodyState& b);
    void AddBodyToWorld(BodyState& b);
    void Dispatch();
    void WriteBack();
    void PrepareQuery();
    BodyState* FindBody(const Collider* c) const;
    static uint64_t PairKey(const Collider* a, const Collider* b);

    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    static btDefaultCollisionConstructionInfo PoolSizes();
    btDefaultCollisionConfiguration _config{PoolSizes()};
    btSphereBoxCollisionAlgorithm::CreateFunc _sphereBox, _boxSphere;
    FilteringDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    BroadphaseFilter _broadphaseFilter;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _dynamics;
    std::vector<std::unique_ptr<BodyState>> _bodies;
    std::vector<std::unique_ptr<ColliderState>> _colliders;
    std::vector<std::unique_ptr<JointState>> _joints;
    uint32_t _layerCollides[32];
    std::unordered_set<uint64_t> _ignored;
    ContactTracker _contacts;
    bool _aabbsStale = false;
};

} // namespace eng::physics_detail
