/*
 * Wraps one Simulation as a world module and passes calls through to it. Components and the static
 * Physics calls reach the simulation by way of Of(), which finds a world's module or adds it. The
 * one thing decided here is whether a query reports triggers; the fixed step enters through
 * OnFixedStep.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld_internal.h"

namespace eng {

PhysicsWorld::PhysicsWorld()
    : WorldModule(ModuleRank::Physics)
    , _sim(std::make_unique<physics_detail::Simulation>()) {}

// Defined here, where Simulation is a complete type, because unique_ptr needs that to delete it
// and the header only declares the class.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(World* world) {
    if (!world) return nullptr;
    // Looked up before adding, so repeated calls share one module and one simulation.
    if (auto* p = world->GetModule<PhysicsWorld>()) return p;
    return world->AddModule<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Current() { return Of(World::Current()); }

Vector3 PhysicsWorld::GetGravity() const { return _sim->GetGravity(); }
void PhysicsWorld::SetGravity(const Vector3& gravity) { _sim->SetGravity(gravity); }

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggers triggers) {
    // UseGlobal takes this world's flag and the other two override it: with queriesHitTriggers
    // true, Ignore still gives false.
    bool hitTriggers =
        triggers == QueryTriggers::UseGlobal ? queriesHitTriggers : triggers == QueryTriggers::Collide;
    return _sim->Raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggers triggers) {
    bool hitTriggers =
        triggers == QueryTriggers::UseGlobal ? queriesHitTriggers : triggers == QueryTriggers::Collide;
    return _sim->RaycastAll(ray, maxDistance, layerMask, hitTriggers);
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    _sim->IgnoreCollision(a, b, ignore);
}
bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    return _sim->GetIgnoreCollision(a, b);
}
void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    _sim->IgnoreLayerCollision(layer1, layer2, ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    return _sim->GetIgnoreLayerCollision(layer1, layer2);
}

void PhysicsWorld::SetSolverIterations(int iterations) { _sim->SetSolverIterations(iterations); }

// Full mode leaves out pending MovePosition and MoveRotation targets, which wait for a step.
void PhysicsWorld::SyncTransforms() { _sim->Sync(physics_detail::Simulation::SyncMode::Full); }

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) { _sim->Step(fixedDeltaTime); }

} // namespace eng
