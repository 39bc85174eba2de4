#include <algorithm>

#include "engine/physics/PhysicsWorld_internal.h"
#include "engine/physics/Rigidbody.h"

namespace eng::physics_detail {
namespace {

// Solid pairs count as touching this close, so a resting body does not flicker in and out.
constexpr float ContactOffset = 0.01f;

uint64_t KeyOf(const ColliderState* a, const ColliderState* b) {
    return (uint64_t(uint32_t(a->id)) << 32) | uint32_t(b->id);
}

// What a body moved at while the contact was made: dynamic bodies before the step resolved it,
// kinematic ones as they were carried.
Vector3 VelocityOf(const ColliderState* cs) {
    const BodyState* b = cs->body;
    if (!b || !b->inWorld) return Vec3::zero;
    if (!b->kinematic) return b->velocityBefore;
    return b->body->isActive() ? ToVec(b->body->getLinearVelocity()) : Vec3::zero;
}

} // namespace

void ContactTracker::Gather(btDispatcher& dispatcher) {
    _points.clear();
    _touches.clear();
    for (auto& b : _buckets)
        b.clear();

    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        Touch* touch = nullptr;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderState* ca = Simulation::ColliderOf(m->getBody0(), pt.m_index0);
            ColliderState* cb = Simulation::ColliderOf(m->getBody1(), pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            const bool trigger = ca->builtTrigger || cb->builtTrigger;
            // The solver stops a fast body at the surface one step early; that step is the impact.
            const bool touching = trigger
                                      ? pt.getDistance() <= 0.0f
                                      : pt.getDistance() <= ContactOffset || pt.getAppliedImpulse() > 0.0f;
            if (!touching) continue;
            // Pairs are kept with the older collider first.
            const bool swap = ca->id > cb->id;
            if (swap) std::swap(ca, cb);
            const uint64_t key = KeyOf(ca, cb);
            if (!touch || touch->key != key) {
                _touches.push_back({key, ca, cb, trigger, Vec3::zero, _points.size(), 0});
                touch = &_touches.back();
            }
            if (trigger) continue;
            const Vector3 normal = swap ? -ToVec(pt.m_normalWorldOnB) : ToVec(pt.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = (ToVec(pt.getPositionWorldOnA()) + ToVec(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = ca->collider;
            cp.otherCollider = cb->collider;
            _points.push_back(cp);
            ++touch->pointCount;
            touch->impulse += normal * pt.getAppliedImpulse();
        }
    }
    std::sort(_touches.begin(), _touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    MergeDuplicateTouches();

    // Walk the old and the new pairs side by side; forgotten pairs end without a word.
    _nextPairs.clear();
    size_t o = 0;
    auto retire = [&](Pair& p) {
        if (!p.forgotten) AddExit(p);
    };
    for (const Touch& t : _touches) {
        for (; o < _pairs.size() && _pairs[o].key < t.key; ++o)
            retire(_pairs[o]);
        bool known = o < _pairs.size() && _pairs[o].key == t.key;
        if (known && (_pairs[o].forgotten || _pairs[o].trigger != t.trigger)) {
            // Forgotten, or changed kind (a collider became a trigger or stopped being one): a new pair.
            retire(_pairs[o++]);
            known = false;
        }
        if (known) {
            _nextPairs.push_back(std::move(_pairs[o++]));
            AddEvent(Kind::Stay, t.trigger, _nextPairs.size() - 1, &t);
        } else {
            _nextPairs.push_back({t.key, t.a->ref, t.b->ref, t.trigger});
            AddEvent(Kind::Enter, t.trigger, _nextPairs.size() - 1, &t);
        }
    }
    for (; o < _pairs.size(); ++o)
        retire(_pairs[o]);
    _pairs.swap(_nextPairs);
}

void ContactTracker::AddEvent(Kind kind, bool trigger, size_t pair, const Touch* touch) {
    Event e;
    e.kind = kind;
    e.trigger = trigger;
    e.pair = pair;
    e.velocityA = VelocityOf(touch->a);
    e.velocityB = VelocityOf(touch->b);
    e.impulse = touch->impulse;
    e.firstPoint = touch->firstPoint;
    e.pointCount = touch->pointCount;
    _buckets[int(kind) * 2 + (trigger ? 0 : 1)].push_back(std::move(e));
}

void ContactTracker::AddExit(Pair& pair) {
    Event e;
    e.kind = Kind::Exit;
    e.trigger = pair.trigger;
    e.ea = std::move(pair.a);
    e.eb = std::move(pair.b);
    _buckets[pair.trigger ? 0 : 1].push_back(std::move(e));
}

void ContactTracker::MergeDuplicateTouches() {
    // One pair normally has one manifold; should it have several, its points are joined at the end.
    size_t w = 0;
    for (size_t r = 0; r < _touches.size(); ++w) {
        size_t end = r + 1;
        while (end < _touches.size() && _touches[end].key == _touches[r].key)
            ++end;
        Touch merged = _touches[r];
        if (end - r > 1) {
            merged.firstPoint = _points.size();
            merged.pointCount = 0;
            for (size_t k = r; k < end; ++k) {
                for (size_t p = 0; p < _touches[k].pointCount; ++p)
                    _points.push_back(_points[_touches[k].firstPoint + p]);
                merged.pointCount += _touches[k].pointCount;
                if (k > r) merged.impulse += _touches[k].impulse;
            }
        }
        _touches[w] = merged;
        r = end;
    }
    _touches.resize(w);
}

void ContactTracker::Forget(const Collider* c) {
    for (Pair& p : _pairs) {
        if (p.a.Get() != c && p.b.Get() != c) continue;
        p.forgotten = true;
        p.a.Reset();
        p.b.Reset();
    }
}

} // namespace eng::physics_detail
