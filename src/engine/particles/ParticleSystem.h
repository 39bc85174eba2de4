#pragma once
// ParticleSystem: emits particles over time (rate) and in bursts, moves them
// with their start speed and gravity for their lifetime, and, with collision
// on, stops them at colliders of the physics world (layers in collidesWith)
// or at planes (collisionPlanes: each transform's position and up), reporting
// every hit with its intersection point, normal and velocity. Simulated once
// per frame in the service-tick phase; the renderer draws Particles().

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {

class Collider;
class GameObject;
class Transform;

struct ParticleBurst : Record {
    ENG_TYPE(ParticleBurst)
public:
    float time = 0.0f; // seconds into the system's duration
    int count = 10;
    int cycles = 1;         // how many times it repeats
    float interval = 0.01f; // seconds between repeats
};

struct Particle {
    Vector3 position{0, 0, 0}; // in the simulation space
    Vector3 velocity{0, 0, 0}; // in the simulation space, per second
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color = Color::White();
};

// One particle hit, in world space.
struct ParticleCollisionEvent {
    Vector3 intersection{0, 0, 0};
    Vector3 normal{0, 0, 0};
    Vector3 velocity{0, 0, 0};    // of the particle when it hit
    Collider* collider = nullptr; // none for a collision plane
};

class ParticleSystem : public Component {
    ENG_TYPE(ParticleSystem)
public:
    enum class SimulationSpace { Local = 0, World = 1 };
    enum class Shape { Cone = 0, Sphere = 1 };
    enum class StopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };
    enum class CollisionMode { World = 0, Planes = 1 };

    // Main
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f; // times the physics gravity
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    // Emission
    float rateOverTime = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;
    // Shape (cones open along the object's forward axis)
    Shape shape = Shape::Cone;
    float shapeAngle = 25.0f; // degrees from the axis
    float shapeRadius = 1.0f;
    // Collision
    bool collisionEnabled = false;
    CollisionMode collisionMode = CollisionMode::World;
    int collidesWith = -1;                       // World: layer mask of the physics world
    std::vector<Ref<Transform>> collisionPlanes; // Planes: each transform's position and up
    float bounce = 1.0f;                         // share of the speed kept off the surface
    float lifetimeLoss = 0.0f;                   // share of the lifetime lost per hit (1 kills)
    bool sendCollisionMessages = true;

    // Lifecycle
    void Awake() override;

    // Playing (children's systems too, unless told otherwise)
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Playing: started and not stopped (a one-shot system plays until its last particle is gone).
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const;
    // Playing or with particles left.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    // Emits particles at once.
    void Emit(int count);

    // Wired forms
    void PlaySystem() { Play(); }
    void StopSystem() { Stop(); }
    void ClearSystem() { Clear(); }

    // Particles
    int ParticleCount() const { return int(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    Vector3 WorldPosition(const Particle& p) const;
    // Seconds into the current duration.
    float Time() const { return _time; }

    // Collisions of the last simulated frame with one object (all objects when other is null).
    int GetCollisionEvents(const GameObject* other, std::vector<ParticleCollisionEvent>& out) const;

    // Frame (the particle phase calls this)
    void Simulate(float deltaTime, float unscaledDeltaTime);

private:
    struct Hit {
        Ref<GameObject> other;
        ParticleCollisionEvent e;
    };
    void EmitOne();
    void EmitDue(float from, float to);
    void Collide(Particle& p, const Vector3& before);
    void SendCollisions();
    std::vector<ParticleSystem*> Family(bool withChildren);

    std::vector<Particle> _particles;
    std::vector<Hit> _hits;
    float _time = 0.0f;
    float _delayLeft = 0.0f;
    float _rateCarry = 0.0f;
    bool _playing = false;
    bool _emitting = false;
};

} // namespace eng
