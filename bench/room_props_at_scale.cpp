// Room props at scale, headless: the cost of one frame of game logic and
// physics (no rendering) as a share of a 60 Hz frame (16.67 ms), goal at most
// 0.05 each.
//   a net on 4 ropes of length 11 at resolution 0.1, lowered and raised again;
//   a lobbing jet keeping 500 particles in the air over 20 bodies it throws;
//   a finished room of 200 renderers faded while the player walks on.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "FrameShare.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rope/Rope.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/level/LevelTestRig.h"
#include "game/level/Stage.h"
#include "game/mechanics/effects/WallInvisibleHelper.h"
#include "game/mechanics/physics/Ballistics.h"
#include "game/mechanics/splines/NetHealper.h"
#include "game/mechanics/splines/RopeLength.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;

using bench::Report;

// Steps `world` until done() or maxFrames, timing only the frames.
template <class Done>
int TimedFrames(eng::test::TestWorld& world, int maxFrames, double& playedMs, Done done) {
    // The done callback runs inside the timed span and before every step, so it can also drive the
    // scene, as the wall benchmark does. If it is true at once, no frame is stepped and 0 is
    // returned. A result equal to maxFrames does not tell whether the condition was met, so
    // callers check the outcome themselves.
    const auto start = std::chrono::steady_clock::now();
    int n = 0;
    for (; n < maxFrames && !done(); ++n)
        world.StepFrames(1);
    playedMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return n;
}

// Lowers a net on four ropes and raises it again, timing both moves and adding their frames
// together. The completion count ends each move, and the flag given to Report tells whether every
// iteration really moved the net.
void BM_NetOnFourLongRopes(benchmark::State& state) {
    double playedMs = 0.0;
    long frames = 0;
    bool moved = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            eng::test::TestWorld world;
            GameObject* rig = GameObject::Create("NetRig");
            // The rig stays inactive while the helper gets its fields and its listener, so
            // activation finds it fully set up.
            rig->SetActive(false);
            rig->GetTransform()->SetPosition({0, 8, 0});
            GameObject* net = GameObject::Create("Net", rig->GetTransform());
            auto* helper = rig->AddComponent<game::NetHealper>();
            helper->endPos = {0, 2, 0};
            helper->duration = 1.0f;
            helper->net = net->GetTransform();
            // Goes to 1 when the net has been lowered and to 2 when it is up again; the two timed
            // runs below wait for these values.
            int completed = 0;
            helper->OnCompleteMove.AddListener([&] { ++completed; });
            rig->SetActive(true);
            std::vector<game::RopeLength*> ropes;
            for (int i = 0; i < 4; ++i) {
                world.BeginCreation();
                GameObject* anchor = GameObject::Create("Anchor");
                // The index gives the four corners of a unit square: 0 is (-0.5, -0.5), 1 is (0.5,
                // -0.5), 2 is (-0.5, 0.5) and 3 is (0.5, 0.5). The net's corner uses the same
                // offsets, so each rope hangs above its own corner.
                anchor->GetTransform()->SetPosition({float(i % 2) - 0.5f, 14, float(i / 2) - 0.5f});
                GameObject* corner = GameObject::Create("Corner", net->GetTransform());
                corner->GetTransform()->SetLocalPosition({float(i % 2) - 0.5f, 0, float(i / 2) - 0.5f});
                auto* rope = anchor->AddComponent<eng::Rope>();
                rope->restLength = game::NetHealper::LoweredLength;
                rope->resolution = 0.1f;
                rope->endAttachment = corner->GetTransform();
                auto* length = anchor->AddComponent<game::RopeLength>();
                length->minLength = 1.0f;
                length->maxLength = 12.0f;
                length->speed = 5.0f;
                world.EndCreation();
                // The helper is already active here, but it has all four ropes before MoveDown is
                // called.
                helper->ropeLengths.emplace_back(length);
                ropes.push_back(length);
            }
            world.StepFrames(2);
            helper->MoveDown();
            state.ResumeTiming();
            // The limit of 240 frames is four times the move's duration of one second, so a net
            // that never arrives ends the run instead of hanging it.
            int n = TimedFrames(world, 60 * 4, playedMs, [&] { return completed == 1; });
            state.PauseTiming();
            // Called while paused and between the two timed runs, so neither clock includes the
            // call itself.
            helper->MoveUp();
            state.ResumeTiming();
            n += TimedFrames(world, 60 * 5, playedMs, [&] { return completed == 2; });
            frames += n;
            // One bad iteration keeps the flag false for good. Both moves must have completed and
            // the first rope must be shorter than 5.5, so a run that merely hit its frame limit
            // does not count as a success.
            moved = moved && completed == 2 && ropes[0]->Lenght() < 5.5f;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    Report(state, playedMs, frames, moved, "lowered and raised on 4 ropes; goal share <= 0.05");
}
BENCHMARK(BM_NetOnFourLongRopes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BallisticsJetOverTwentyBodies(benchmark::State& state) {
    double playedMs = 0.0;
    long frames = 0;
    bool thrown = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            eng::test::TestWorld world;
            GameObject* aim = GameObject::Create("Aim");
            // The aim lies beyond the bodies: the jet is at z = 0, the bodies are at z = 4 and the
            // aim is at z = 12.
            aim->GetTransform()->SetPosition({0, 0, 12});
            std::vector<eng::Rigidbody*> bodies;
            for (int i = 0; i < 20; ++i) {
                GameObject* go = GameObject::Create("Body");
                // Five columns and four rows, 0.5 apart: body 7 is at x = 0, y = 0.5. The rows
                // span y = 0 to 1.5, so the jet at y = 0.75 faces their middle. With a radius of
                // 0.2 the spheres start 0.1 apart and do not touch.
                go->GetTransform()->SetPosition({float(i % 5) * 0.5f - 1.0f, float(i / 5) * 0.5f, 4});
                go->AddComponent<eng::SphereCollider>()->radius = 0.2f;
                auto* body = go->AddComponent<eng::Rigidbody>();
                // Without gravity the bodies stay where they are until something hits them, so the
                // speed checked at the end is not that of a fall.
                body->useGravity = false;
                bodies.push_back(body);
            }
            GameObject* jet = GameObject::Create("Jet");
            // Particle system and ballistics are configured while the jet is inactive, so it
            // starts emitting with its final settings.
            jet->SetActive(false);
            jet->GetTransform()->SetPosition({0, 0.75f, 0});
            auto* particles = jet->AddComponent<eng::ParticleSystem>();
            particles->rateOverTime = 500.0f; // a second of life: 500 in the air
            particles->startLifetime = 1.0f;
            particles->startSpeed = 8.0f;
            particles->shapeAngle = 12.0f;
            particles->shapeRadius = 0.1f;
            // The cap equals the steady number, 500 a second times one second of life.
            particles->maxParticles = 500;
            particles->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
            particles->collisionEnabled = true;
            auto* ballistics = jet->AddComponent<game::Ballistics>();
            ballistics->pointAim = aim->GetTransform();
            ballistics->angleInDegrees = 30.0f;
            ballistics->CollisionEnable(true);
            jet->SetActive(true);
            world.StepSeconds(1.0f); // the jet fills up
            state.ResumeTiming();
            // The condition is never true, so all 180 frames are played.
            frames += TimedFrames(world, 60 * 3, playedMs, [] { return false; });
            state.PauseTiming();
            int moving = 0;
            for (eng::Rigidbody* b : bodies)
                if (glm::length(b->GetVelocity()) > 0.1f) ++moving;
            // The result counts only if the air was still nearly full, at least 450 of 500
            // particles, and at least half of the 20 bodies move faster than 0.1.
            thrown = thrown && particles->ParticleCount() >= 450 && moving >= 10;
        }
        state.ResumeTiming();
    }
    Report(state, playedMs, frames, thrown, "500 particles, bodies thrown; goal share <= 0.05");
}
BENCHMARK(BM_BallisticsJetOverTwentyBodies)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WallFadeOverTwoHundredRenderers(benchmark::State& state) {
    double playedMs = 0.0;
    long frames = 0;
    bool faded = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The event manager and the material are declared before the world, so they are
            // destroyed after it and outlive the components that point to them.
            game::EventManager events;
            eng::Material wall("Standard", "Wall");
            eng::test::TestWorld world;
            GameObject* room = GameObject::Create("Room_A");
            room->SetActive(false);
            room->AddComponent<game::Stage>()->stageLength = 10.0f;
            std::vector<eng::MeshRenderer*> renderers;
            for (int i = 0; i < 200; ++i) {
                GameObject* go = GameObject::Create("Block", room->GetTransform());
                go->AddComponent<eng::MeshFilter>();
                auto* r = go->AddComponent<eng::MeshRenderer>();
                // All 200 renderers are given the same material object.
                r->sharedMaterials = {eng::Ref<eng::Material>(&wall)};
                renderers.push_back(r);
            }
            auto* helper =
                GameObject::Create("Fade", room->GetTransform())->AddComponent<game::WallInvisibleHelper>();
            // The helper gets its event manager before the room is activated, so it is there when
            // the component wakes up.
            leveltest::Inject(helper, &events);
            room->SetActive(true);
            eng::Transform* player = GameObject::Create("Player")->GetTransform();
            eng::Transform* finish = GameObject::Create("Next")->GetTransform();
            player->SetPosition({0, 0, 0});
            finish->SetPosition({0, 0, 12});
            world.StepFrames(1);
            game::MoveNextRoomEvent moved;
            // Names the room created above; the blocks and the fading helper are its children.
            moved.CurrentRoomName = "Room_A";
            moved.MovedPlayer = player;
            moved.FinishTransform = finish;
            // Sent before the timer resumes, so the measurement covers the frames of the fade and
            // not the handling of the event.
            events.Send(moved);
            state.ResumeTiming();
            // A walk of 12 units at 5 units a second.
            int n = 0;
            // The callback moves the player just before each frame and never ends the run. Each
            // call adds 5/60 of a unit, so call 144 puts the player at z = 12, exactly at the
            // finish.
            frames += TimedFrames(world, 144, playedMs, [&] {
                player->SetPosition({0, 0, float(++n) * 5.0f / 60.0f});
                return false;
            });
            state.PauseTiming();
            // Compared with exactly 0, so the fade must have ended and not just come close. The
            // last renderer is checked as well as the helper, which shows that the alpha reached
            // the materials.
            faded = faded && helper->Alpha() == 0.0f && renderers[199]->GetMaterial()->GetColor().a == 0.0f;
        }
        state.ResumeTiming();
    }
    Report(state, playedMs, frames, faded, "200 renderers faded to nothing; goal share <= 0.05");
}
BENCHMARK(BM_WallFadeOverTwoHundredRenderers)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
BENCHMARK_MAIN();
