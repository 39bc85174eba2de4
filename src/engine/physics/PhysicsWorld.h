#pragma once
// PhysicsWorld: the world module that runs the Bullet simulation. Added to a
// world on first use by a physics component or query; game code normally
// goes through Physics and the components.
//
// Each fixed step (phase 2, after FixedUpdate and fixed-step routines):
// bodies and colliders catch up with their transforms and fields, the
// simulation advances once by the fixed step, simulated bodies write their
// pose to their transforms, then the contact callbacks run. Ray casts also
// catch up with the transforms first, so they see objects moved this frame.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/WorldModule.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class World;
class Collider;
class FixedJoint;
class Rigidbody;

namespace physics_detail {
class Simulation;
}

class PhysicsWorld : public WorldModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The physics of a world, added on first use.
    static PhysicsWorld* Of(World* world);
    // The physics of the current world, or nullptr without one.
    static PhysicsWorld* Current();

    // Gravity
    Vector3 GetGravity() const;
    void SetGravity(const Vector3& gravity);

    // Queries (see Physics)
    bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask, QueryTriggers triggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                       QueryTriggers triggers);
    bool queriesHitTriggers = true;

    // Filtering (see Physics)
    void IgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    // Solver iterations per step (default 6); more make stacks and joints stiffer, at a cost.
    void SetSolverIterations(int iterations);

    // Brings bodies and colliders up to date with their transforms and fields now.
    void SyncTransforms();

    void OnFixedStep(float fixedDeltaTime) override;

private:
    friend class Collider;
    friend class FixedJoint;
    friend class Rigidbody;
    physics_detail::Simulation& Sim() { return *_sim; }

    std::unique_ptr<physics_detail::Simulation> _sim;
};

} // namespace eng
