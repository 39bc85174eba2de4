/*
 * Runs a particle emitter from registration to collision messages. Awake registers the system with
 * the particle phase, whose call to Simulate then drives everything: emission first, then aging,
 * movement and collision of the particles, and last the messages. Play, Stop and Clear only change
 * the flags, timers and lists that Simulate works on. Particles are stored in the simulation
 * space, while hits are found and recorded in world space. Hits last until the next Simulate or
 * Clear, and GetCollisionEvents reads them in between.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleCollisionReceiver.h"
#include "engine/particles/ParticleModule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace eng {

ENG_REFLECT(ParticleBurst, eng::Record) {
    ENG_FIELD(time);
    ENG_FIELD(count);
    ENG_FIELD(cycles);
    ENG_FIELD(interval);
}

ENG_REFLECT(ParticleSystem, eng::Component) {
    ENG_FIELD(duration);
    ENG_FIELD(looping);
    ENG_FIELD(playOnAwake);
    ENG_FIELD(startDelay);
    ENG_FIELD(startLifetime);
    ENG_FIELD(startSpeed);
    ENG_FIELD(startSize);
    ENG_FIELD(startColor);
    ENG_FIELD(gravityModifier);
    ENG_FIELD(maxParticles);
    ENG_FIELD(simulationSpace);
    ENG_FIELD(useUnscaledTime);
    ENG_FIELD(rateOverTime);
    ENG_FIELD(bursts);
    ENG_FIELD(shape);
    ENG_FIELD(shapeAngle);
    ENG_FIELD(shapeRadius);
    ENG_FIELD(collisionEnabled);
    ENG_FIELD(collisionMode);
    ENG_FIELD(collidesWith);
    ENG_FIELD(collisionPlanes);
    ENG_FIELD(bounce);
    ENG_FIELD(lifetimeLoss);
    ENG_FIELD(sendCollisionMessages);
    // The wired names map to forms without parameters, because a member function pointer doesn't
    // carry the default arguments of Play, Stop and Clear.
    ENG_METHOD_AS("Play", &ParticleSystem::PlaySystem);
    ENG_METHOD_AS("Stop", &ParticleSystem::StopSystem);
    ENG_METHOD_AS("Clear", &ParticleSystem::ClearSystem);
}

// Starts this system alone, so a child system's own playOnAwake decides whether that child starts.
void ParticleSystem::Awake() {
    ParticleModule::Of(*GetGameObject()->GetWorld()).Register(this);
    if (playOnAwake) Play(false);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return GetComponentsInChildren<ParticleSystem>(true);
}

// ---- playing ------------------------------------------------------------------

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) {
        // A system already playing isn't restarted. That includes a one-shot system that has
        // finished emitting but still has particles left.
        if (s->_playing) continue;
        s->_playing = true;
        s->_emitting = true;
        s->_time = 0.0f;
        s->_delayLeft = std::max(0.0f, s->startDelay);
        s->_rateCarry = 0.0f;
    }
}

// Particles left behind by StopEmitting live out their time, since Simulate moves and ages them
// whether or not the system is playing.
void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* s : Family(withChildren)) {
        s->_playing = false;
        s->_emitting = false;
        if (behavior == StopBehavior::StopEmittingAndClear) s->_particles.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) {
        s->_particles.clear();
        s->_hits.clear();
    }
}

bool ParticleSystem::IsEmitting() const { return _playing && _emitting; }

void ParticleSystem::Emit(int count) {
    // The room left turns negative when maxParticles is lowered below the current number; the loop
    // then emits nothing.
    count = std::min(count, maxParticles - int(_particles.size()));
    for (int i = 0; i < count; ++i)
        EmitOne();
}

// ---- emission -----------------------------------------------------------------

void ParticleSystem::EmitOne() {
    if (int(_particles.size()) >= maxParticles) return;
    Vector3 pos{0, 0, 0}, dir = Vec3::forward;
    if (shape == Shape::Cone) {
        // The random point in the unit disk sets both the start position and the tilt. With
        // shapeAngle 25, a point halfway to the rim leaves at 12.5 degrees and one on the rim at
        // 25.
        Vector2 disk = Random::InsideUnitCircle();
        float spread = glm::length(disk);
        Vector3 radial = spread > 1e-5f ? Vector3{disk.x / spread, disk.y / spread, 0} : Vec3::right;
        float angle = shapeAngle * Mathf::Deg2Rad * spread; // the rim opens widest
        pos = Vector3{disk.x, disk.y, 0} * shapeRadius;
        dir = Vec3::forward * std::cos(angle) + radial * std::sin(angle);
    } else {
        pos = Random::InsideUnitSphere() * shapeRadius;
        // Particles fly away from the center. At the center itself, as with shapeRadius 0, there
        // is no such direction, so a random one is taken.
        dir = glm::length(pos) > 1e-5f ? Vec3::Normalized(pos) : Random::OnUnitSphere();
    }
    Particle p;
    // World-space particles are converted once, at birth, and don't follow the object afterwards;
    // local ones stay relative to its transform.
    if (simulationSpace == SimulationSpace::World) {
        pos = GetTransform()->TransformPoint(pos);
        dir = GetTransform()->TransformDirection(dir);
    }
    p.position = pos;
    p.velocity = dir * startSpeed;
    // Keeps the lifetime above zero even when startLifetime isn't.
    p.lifetime = std::max(startLifetime, 1e-4f);
    p.size = startSize;
    p.color = startColor;
    _particles.push_back(p);
}

void ParticleSystem::EmitDue(float from, float to) {
    // The fraction is carried over between frames: at 25 a second and 0.1 s steps, 2.5 emits 2 and
    // keeps 0.5, then 3.0 emits 3.
    _rateCarry += std::max(0.0f, rateOverTime) * (to - from);
    float due = std::floor(_rateCarry + 1e-4f); // ten a second at 0.1 s frames is one a frame
    _rateCarry = std::max(0.0f, _rateCarry - due);
    // What does not fit under maxParticles is dropped; a huge rate must not loop for nothing.
    Emit(int(std::min(due, float(std::max(0, maxParticles)))));
    // A burst fires when the system's time passes it (again in every loop).
    auto crossed = [&](float at) {
        if (at >= duration) return false;
        // The start counts and the end doesn't, so a burst on a frame boundary fires in just one
        // of the two frames, and one at time 0 fires in the first.
        if (from <= at && at < std::min(to, duration)) return true;
        // The part of the step past the loop's end: with duration 5, going from 4.9 to 5.1 also
        // fires a burst at 0.05, because the next frame starts at 0.1.
        return looping && to > duration && at < to - duration;
    };
    // Every repeat is tested by itself: time 1, cycles 3 and interval 0.5 give bursts at 1, 1.5
    // and 2. A cycles value below 1 counts as 1.
    for (const ParticleBurst& b : bursts)
        for (int c = 0; c < std::max(1, b.cycles); ++c)
            if (crossed(b.time + float(c) * b.interval)) Emit(b.count);
}

// ---- simulation ---------------------------------------------------------------

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::Local ? GetTransform()->TransformPoint(p.position)
                                                     : p.position;
}

void ParticleSystem::Simulate(float deltaTime, float unscaledDeltaTime) {
    float step = useUnscaledTime ? unscaledDeltaTime : deltaTime;
    // Cleared before the early return, so a frame with no time step reports no hits from the frame
    // before.
    _hits.clear();
    if (step <= 0.0f) return;

    if (_playing && _emitting) {
        float emitStep = step;
        if (_delayLeft > 0.0f) {
            _delayLeft -= step;
            // Only the time beyond the delay emits: with 0.04 s of delay left and a 0.1 s step,
            // 0.06 s remain for emission.
            emitStep = _delayLeft > 0.0f ? 0.0f : -_delayLeft;
            _delayLeft = std::max(0.0f, _delayLeft);
        }
        if (emitStep > 0.0f) {
            float from = _time, to = _time + emitStep;
            EmitDue(from, to);
            if (looping && duration > 0.0f) {
                _time = std::fmod(to, duration);
            } else {
                _time = std::min(to, duration);
                if (to >= duration) _emitting = false; // a one-shot system has emitted all it will
            }
        }
    }

    Vector3 gravity{0, 0, 0};
    if (gravityModifier != 0.0f) {
        gravity = Physics::GetGravity() * gravityModifier;
        // Local velocities are relative to the object, so world gravity is turned into its space;
        // otherwise a rotated object's particles would fall the wrong way.
        if (simulationSpace == SimulationSpace::Local)
            gravity = GetTransform()->InverseTransformDirection(gravity);
    }
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += step;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is handled next.
            // Removal is cheap, but the order of particles isn't kept.
            _particles[i] = _particles.back();
            _particles.pop_back();
            continue;
        }
        Vector3 before = p.position;
        p.velocity += gravity * step;
        p.position += p.velocity * step;
        if (collisionEnabled) Collide(p, before);
        // Checked again because a hit adds age: lifetime 5 with lifetimeLoss 0.4 costs 2 s. The
        // hit stays recorded even if it ends the particle.
        if (p.age >= p.lifetime) {
            _particles[i] = _particles.back();
            _particles.pop_back();
            continue;
        }
        ++i;
    }
    // A one-shot system stops playing once its last particle is gone, and Play can then start it
    // anew.
    if (_playing && !_emitting && !looping && _particles.empty()) _playing = false;
    // Sent after the particle loop, so receivers can call Emit or Clear without disturbing it, and
    // as the last step, because a receiver may destroy this system.
    if (!_hits.empty() && sendCollisionMessages) SendCollisions();
}

void ParticleSystem::Collide(Particle& p, const Vector3& before) {
    const bool local = simulationSpace == SimulationSpace::Local;
    Transform* t = GetTransform();
    Vector3 from = local ? t->TransformPoint(before) : before;
    Vector3 to = local ? t->TransformPoint(p.position) : p.position;
    Vector3 path = to - from;
    float length = glm::length(path);
    // Too short a path has no usable direction, and path / length below would divide by almost
    // nothing.
    if (length < 1e-6f) return;

    bool hit = false;
    float nearest = length;
    ParticleCollisionEvent e;
    GameObject* other = nullptr;
    if (collisionMode == CollisionMode::Planes) {
        for (const Ref<Transform>& plane : collisionPlanes) {
            Transform* pt = plane.Get();
            if (!pt) continue;
            Vector3 n = pt->Up();
            // Signed distances of the path's ends from the plane, positive on the side its up axis
            // points to.
            float a = glm::dot(from - pt->GetPosition(), n);
            float b = glm::dot(to - pt->GetPosition(), n);
            if (a < 0.0f || b >= 0.0f) continue; // only crossings from the front
            // With a = 2, b = -1 and a path of 6, the crossing lies 6 * 2 / 3 = 4 along it. The
            // test above leaves a - b positive.
            float d = length * a / (a - b);
            if (d > nearest) continue;
            hit = true;
            nearest = d;
            e.intersection = from + path * (a / (a - b));
            e.normal = n;
            e.collider = nullptr;
            other = pt->GetGameObject();
        }
    } else if (collidesWith != 0) {
        RaycastHit h;
        if (Physics::Raycast(from, path / length, h, length, collidesWith, QueryTriggers::Ignore)) {
            hit = true;
            e.intersection = h.point;
            e.normal = h.normal;
            e.collider = h.collider;
            other = h.collider ? h.collider->GetGameObject() : nullptr;
        }
    }
    // A hit without an object to report is ignored, and the particle keeps its full move.
    if (!hit || !other) return;

    Vector3 velocity = local ? t->TransformVector(p.velocity) : p.velocity;
    e.velocity = velocity;
    _hits.push_back({Ref<GameObject>(other), e});
    // Off the surface with the bounce kept, a little in front of it.
    Vector3 bounced = velocity - (1.0f + bounce) * glm::dot(velocity, e.normal) * e.normal;
    // The small offset puts the next path's start in front of the surface, where the plane test
    // accepts it. Travel left over in this step is dropped.
    Vector3 at = e.intersection + e.normal * 1e-3f;
    // Speed along the surface is kept: velocity (3, -4, 0) on normal (0, 1, 0) with bounce 0.5
    // becomes (3, 2, 0).
    p.velocity = local ? t->InverseTransformVector(bounced) : bounced;
    p.position = local ? t->InverseTransformPoint(at) : at;
    p.age += p.lifetime * lifetimeLoss;
}

void ParticleSystem::SendCollisions() {
    // Several particles hitting one object count once here, which limits the messages to one
    // exchange per object.
    std::vector<Ref<GameObject>> others;
    for (const Hit& h : _hits)
        if (std::none_of(others.begin(), others.end(),
                         [&](const Ref<GameObject>& o) { return o == h.other; }))
            others.push_back(h.other);
    Ref<GameObject> self(GetGameObject());
    for (const Ref<GameObject>& o : others) {
        auto tell = [](GameObject* to, GameObject* about) {
            if (!to || !about) return;
            // Receivers are collected first, since a callback may add or remove components; the
            // references let the loop skip those destroyed meanwhile.
            std::vector<Ref<Component>> receivers;
            for (const auto& c : to->Components())
                receivers.emplace_back(c.get());
            for (const Ref<Component>& r : receivers)
                if (auto* rx = dynamic_cast<ParticleCollisionReceiver*>(r.Get());
                    rx && r->IsActiveAndEnabled())
                    rx->OnParticleCollision(about);
        };
        tell(self.Get(), o.Get());
        tell(o.Get(), self.Get());
        // A receiver destroyed this system's object, so no further messages are sent.
        if (!self) return;
    }
}

int ParticleSystem::GetCollisionEvents(const GameObject* other,
                                       std::vector<ParticleCollisionEvent>& out) const {
    // Results replace what the caller's vector held. Hits are listed even when
    // sendCollisionMessages is off.
    out.clear();
    for (const Hit& h : _hits)
        if (!other || h.other.Get() == other) out.push_back(h.e);
    return int(out.size());
}

} // namespace eng
