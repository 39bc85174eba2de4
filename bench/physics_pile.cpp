// Cost of one fixed step of physics over a pile of awake bodies, side by side
// with Bullet stepping the same bodies directly (goal: the engine's step at
// most 1.2x the bare step); and a ray cast through the 500-body pile.
//
// A pile keeps changing as it runs, so every measured step starts from the
// same recorded state: the pile is settled once, each body's pose and
// velocities recorded, and for every measurement both worlds are rebuilt from
// that record and stepped twice (contacts found and cached) before the
// measured step. The bare world has the engine's Bullet set-up (pools,
// broadphase, solver iterations, shapes and margins, sleeping thresholds)
// without its pose sync, contact reports and dispatch.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

constexpr float Step = 0.02f;
constexpr int WarmUpSteps = 2;

struct Wall {
    Vector3 position, size;
};
// A walled pit of 8 x 8 columns.
const Wall kWalls[] = {{{0, -0.5f, 0}, {20, 1, 20}},
                       {{-4.5f, 10, 0}, {1, 20, 10}},
                       {{4.5f, 10, 0}, {1, 20, 10}},
                       {{0, 10, -4.5f}, {10, 20, 1}},
                       {{0, 10, 4.5f}, {10, 20, 1}}};

struct BodyRecord {
    bool sphere;
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity, angularVelocity;
};

constexpr float SphereRadius = 0.45f;
constexpr float BoxSize = 0.9f;

// Builds the pit and n bodies (boxes and balls) in the engine world; at their recorded state when given.
std::vector<Rigidbody*> BuildEngine(int n, const std::vector<BodyRecord>* record) {
    for (const Wall& w : kWalls) {
        GameObject* go = GameObject::Create("wall");
        go->GetTransform()->SetPosition(w.position);
        go->AddComponent<BoxCollider>()->size = w.size;
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < n; ++i) {
        int x = i % 8, z = (i / 8) % 8, y = i / 64;
        GameObject* go = GameObject::Create("piece");
        bool sphere = i % 3 == 0;
        if (record) {
            go->GetTransform()->SetPosition((*record)[size_t(i)].position);
            go->GetTransform()->SetRotation((*record)[size_t(i)].rotation);
        } else {
            go->GetTransform()->SetPosition({-3.5f + x + 0.1f * (y % 2), 0.6f + y * 1.05f, -3.5f + z});
        }
        if (sphere)
            go->AddComponent<SphereCollider>()->radius = SphereRadius;
        else
            go->AddComponent<BoxCollider>()->size = {BoxSize, BoxSize, BoxSize};
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        if (record) {
            rb->SetVelocity((*record)[size_t(i)].velocity);
            rb->SetAngularVelocity((*record)[size_t(i)].angularVelocity);
        }
        bodies.push_back(rb);
    }
    return bodies;
}

// The pile of n bodies after a second of settling, as a record.
const std::vector<BodyRecord>& SettledPile(int n) {
    static std::map<int, std::vector<BodyRecord>> piles;
    auto& pile = piles[n];
    if (!pile.empty()) return pile;
    test::TestWorld world(Step);
    std::vector<Rigidbody*> bodies = BuildEngine(n, nullptr);
    world.StepSeconds(1.0f);
    for (int i = 0; i < n; ++i) {
        Rigidbody* rb = bodies[size_t(i)];
        pile.push_back({i % 3 == 0, rb->GetTransform()->GetPosition(), rb->GetTransform()->GetRotation(),
                        rb->GetVelocity(), rb->GetAngularVelocity()});
    }
    return pile;
}

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

// The same pit and bodies in a Bullet world of the engine's set-up.
class BareBullet {
public:
    explicit BareBullet(const std::vector<BodyRecord>& pile)
        : _config(PoolSizes())
        , _dispatcher(&_config)
        , _dynamics(&_dispatcher, &_broadphase, &_solver, &_config) {
        _boxSphere.m_swapped = true;
        _dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &_sphereBox);
        _dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &_boxSphere);
        _dynamics.setGravity({0, -9.81f, 0});
        _dynamics.getSolverInfo().m_numIterations = 6;
        _dynamics.setForceUpdateAllAabbs(false);
        for (const Wall& w : kWalls) {
            auto shape = Box(w.size);
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape.get());
            obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(w.position)));
            _dynamics.addCollisionObject(obj.get());
            _shapes.push_back(std::move(shape));
            _statics.push_back(std::move(obj));
        }
        for (const BodyRecord& r : pile) {
            std::unique_ptr<btCollisionShape> shape;
            if (r.sphere)
                shape = std::make_unique<btSphereShape>(SphereRadius);
            else
                shape = Box({BoxSize, BoxSize, BoxSize});
            btVector3 inertia;
            shape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(btTransform(
                btQuaternion(r.rotation.x, r.rotation.y, r.rotation.z, r.rotation.w), Bt(r.position)));
            body->setSleepingThresholds(0.05f, 0.05f);
            body->setLinearVelocity(Bt(r.velocity));
            body->setAngularVelocity(Bt(r.angularVelocity));
            _dynamics.addRigidBody(body.get());
            _shapes.push_back(std::move(shape));
            _bodies.push_back(std::move(body));
        }
    }
    ~BareBullet() {
        for (auto& b : _bodies)
            _dynamics.removeRigidBody(b.get());
        for (auto& o : _statics)
            _dynamics.removeCollisionObject(o.get());
    }
    void StepOnce() { _dynamics.stepSimulation(Step, 0, Step); }

private:
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    static std::unique_ptr<btCollisionShape> Box(const Vector3& size) {
        Vector3 half = size * 0.5f;
        auto box = std::make_unique<btBoxShape>(Bt(half));
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        return box;
    }

    btDefaultCollisionConfiguration _config;
    btSphereBoxCollisionAlgorithm::CreateFunc _sphereBox, _boxSphere;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _dynamics;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _statics;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each iteration rebuilds both worlds from the record and times one step of each; the iteration's time is
// the engine's step.
void BM_PileStepEngineVsBullet(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::vector<BodyRecord>& pile = SettledPile(n);
    double engine = 0, bare = 0;
    for (auto _ : state) {
        {
            BareBullet bullet(pile);
            for (int i = 0; i < WarmUpSteps; ++i)
                bullet.StepOnce();
            auto start = std::chrono::steady_clock::now();
            bullet.StepOnce();
            bare += Seconds(start);
        }
        test::TestWorld world(Step);
        BuildEngine(n, &pile);
        world.StepFrames(WarmUpSteps);
        auto start = std::chrono::steady_clock::now();
        world.Step(Step);
        double t = Seconds(start);
        engine += t;
        state.SetIterationTime(t);
    }
    state.counters["engine_ms"] = benchmark::Counter(engine * 1e3 / double(state.iterations()));
    state.counters["bullet_ms"] = benchmark::Counter(bare * 1e3 / double(state.iterations()));
    state.counters["engine_per_bullet"] = benchmark::Counter(engine / bare);
    state.SetLabel(std::to_string(n) + " awake bodies, one fixed step; goal engine_per_bullet <= 1.2");
}
BENCHMARK(BM_PileStepEngineVsBullet)
    ->Arg(125)
    ->Arg(500)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_RaycastThroughPile(benchmark::State& state) {
    test::TestWorld world(Step);
    BuildEngine(500, &SettledPile(500));
    world.StepSeconds(0.1f);
    RaycastHit hit;
    for (auto _ : state) {
        bool found = Physics::Raycast(Vector3(-10, 1.5f, 0.2f), Vec3::right, hit);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel("nearest hit among 505 colliders, transforms checked first");
}
BENCHMARK(BM_RaycastThroughPile)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
