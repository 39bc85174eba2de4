#pragma once
// Physics: the game-facing calls on the current world's physics (gravity,
// ray casts, collision filtering). Each forwards to that world's
// PhysicsWorld module, made on first use.

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;

// Whether a query reports trigger colliders.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

class Physics {
public:
    // Layer masks: bit n stands for layer n.
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static bool LayerInMask(int layer, int mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1); }

    // Gravity (default (0, -9.81, 0))
    static Vector3 GetGravity();
    static void SetGravity(const Vector3& gravity);

    // Ray casts. An infinite length reaches past every collider. A ray that starts inside a
    // collider does not hit that collider.
    // True when the ray hits a collider on a layer in the mask; the nearest hit goes to `hit`.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = AllLayers,
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider the ray passes into, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Whether queries with QueryTriggers::UseGlobal report triggers (default true).
    static bool GetQueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Filtering
    // Stops (or restores) contacts between two colliders; touching pairs get their exit next step.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    // The layer collision matrix: colliders on two ignored layers never touch.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

} // namespace eng
