/*
 * Forwards static calls to the PhysicsWorld of the current world, looked up afresh on each call,
 * so nothing is cached here and a change of current world takes effect at once. Without a current
 * world, getters return fixed defaults, queries find nothing and setters do nothing. The lookup
 * adds the module if the world has none, so even a getter can create it.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

Vector3 Physics::GetGravity() {
    PhysicsWorld* p = PhysicsWorld::Current();
    // The fallback equals the initial _gravity in Simulation; change the two together.
    return p ? p->GetGravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& gravity) {
    if (PhysicsWorld* p = PhysicsWorld::Current()) p->SetGravity(gravity);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    PhysicsWorld* p = PhysicsWorld::Current();
    // Without a world the && stops before the call, so hit keeps whatever the caller had in it.
    return p && p->Raycast(ray, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    PhysicsWorld* p = PhysicsWorld::Current();
    // The null hit asks only whether something was struck, with no details returned.
    return p && p->Raycast(Ray(origin, direction), nullptr, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggers triggers) {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p ? p->RaycastAll(ray, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

bool Physics::GetQueriesHitTriggers() {
    PhysicsWorld* p = PhysicsWorld::Current();
    // True without a world, matching the initial value of queriesHitTriggers.
    return !p || p->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* p = PhysicsWorld::Current()) p->queriesHitTriggers = hit;
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (PhysicsWorld* p = PhysicsWorld::Current()) p->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p && p->GetIgnoreCollision(a, b);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* p = PhysicsWorld::Current()) p->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* p = PhysicsWorld::Current();
    return p && p->GetIgnoreLayerCollision(layer1, layer2);
}

} // namespace eng
