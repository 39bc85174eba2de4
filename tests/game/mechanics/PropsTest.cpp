// The completion-driven props: counters, linked bars, a box that completes
// what it lands on, a fog that clears, a tank that drains, a floor that
// swallows balls, and the one-shot ForceComplete of a counting button.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelTestRig.h"
#include "game/mechanics/props/ActionButtonBar.h"
#include "game/mechanics/props/BoxActivator.h"
#include "game/mechanics/props/ButtonCount.h"
#include "game/mechanics/props/CounterTrigger.h"
#include "game/mechanics/props/DestructableObject.h"
#include "game/mechanics/props/FishTank.h"
#include "game/mechanics/props/FloorTrigger.h"
#include "game/mechanics/props/Fog.h"
#include "game/mechanics/props/StaffBlast.h"
#include "game/mechanics/props/StepProgressActivator.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using game::ActionObject;
using game::ActionType;

// What the props raised, in order.
using Trace = std::vector<std::string>;

// The label is copied into the listener because callers pass temporaries, while the trace is held
// by reference and must still exist whenever the list is raised.
void Record(eng::EventList<>& list, Trace& trace, std::string what) {
    list.AddListener([&trace, what] { trace.push_back(what); });
}

// An empty list is a real expectation: the call must stay silent. A call that raises several
// events lists them in the order they must come.
struct Step {
    std::function<void()> call;
    Trace raised; // what this call adds to the trace
};

// The returned calls keep raw pointers to the components they drive, so they are usable only while
// the world in which the prop was built is alive.
struct CountCase {
    const char* name;
    // Builds the prop on `go`, hooks the trace and returns the calls with what each raises.
    std::function<std::vector<Step>(GameObject* go, Trace& trace)> build;
};

TEST(CountingProps, RaiseAtTheRightCall) {
    const CountCase cases[] = {
        {"counter of 4: the 4th completes, a 5th again; added counts need as many more",
         [](GameObject* go, Trace& trace) {
             // The four hits it takes come from the component's own default, since the case sets
             // no number. After completion, two added counts make the next hit silent and the one
             // after it complete again.
             auto* c = go->AddComponent<game::CounterTrigger>();
             c->type = ActionType::completeEvent;
             Record(c->OnComplete, trace, "complete");
             auto hit = [c] { c->ActivateTrigger(); };
             // The third call asks for a maximum of 2 when two counts have just been added, so it
             // must add nothing; an extra count would leave the last hit of the sequence silent.
             auto add = [c] {
                 c->AddCountTigger();
                 c->AddCountTigger();
                 c->AddCountTriggerToMax(2); // already at 2
             };
             return std::vector<Step>{{hit, {}},           {hit, {}}, {hit, {}}, {hit, {"complete"}},
                                      {hit, {"complete"}}, {add, {}}, {hit, {}}, {hit, {"complete"}}};
         }},
        {"step activator of 3: the same activator counts each time",
         [](GameObject* go, Trace& trace) {
             auto* s = go->AddComponent<game::StepProgressActivator>();
             Record(s->OnComplete, trace, "complete");
             GameObject* a = GameObject::Create("A");
             GameObject* b = GameObject::Create("B");
             auto add = [s, a] { s->AddStepProgress(a); };
             // Progress goes 3 - 1 = 2 here, so one more add reaches 3 and completes again. If
             // removing the unknown B also took a step off, progress would be 1 and that add would
             // reach only 2, raising nothing.
             auto remove = [s, a, b] {
                 s->RemoveStepProgress(b); // never added: nothing
                 s->RemoveStepProgress(a);
             };
             return std::vector<Step>{
                 {add, {}}, {add, {}}, {add, {"complete"}}, {remove, {}}, {add, {"complete"}}};
         }},
        {"breakable of 3 steps: the third raises its list, then OnComplete; later calls nothing",
         [](GameObject* go, Trace& trace) {
             auto* d = go->AddComponent<game::DestructableObject>();
             d->type = ActionType::tweenAnimation; // OnComplete is raised whatever the type
             // The number of lists is the number of steps, so the lists must exist before
             // listeners are hooked to them by index. The third hit uses the last one, and the
             // fourth finds no step left.
             d->OnIteration.resize(3);
             for (int i = 0; i < 3; ++i)
                 Record(d->OnIteration[size_t(i)], trace, "step " + std::to_string(i));
             Record(d->OnComplete, trace, "complete");
             auto hit = [d] { d->DestructIteration(); };
             return std::vector<Step>{
                 {hit, {"step 0"}}, {hit, {"step 1"}}, {hit, {"step 2", "complete"}}, {hit, {}}};
         }},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, made before the build because the prop and its helpers are
        // created in it.
        eng::test::TestWorld world;
        Trace trace;
        std::vector<Step> steps = c.build(GameObject::Create("Prop"), trace);
        // One frame lets the components start before the first call, so the calls meet the prop as
        // it would be in a running room.
        world.StepFrames(1);
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("call " + std::to_string(i + 1));
            // Cleared before each call, so the comparison covers what this call alone raised and a
            // late or repeated event shows up at the exact call that caused it.
            trace.clear();
            steps[i].call();
            EXPECT_EQ(trace, steps[i].raised);
        }
    }
}

// Keeping needs three things: this bar full, its partner full, and one more step on this bar. Each
// bar raises its own OnKeep, once, even though the first to keep marks both.
TEST(ActionButtonBar, LinkedBarsKeepAtTheStepAfterBothAreFull) {
    eng::test::TestWorld world;
    game::ActionButtonBar* bars[2];
    Trace trace;
    for (int b = 0; b < 2; ++b) {
        GameObject* go = GameObject::Create(b == 0 ? "Left" : "Right");
        bars[b] = go->AddComponent<game::ActionButtonBar>();
        for (int i = 0; i < 3; ++i) {
            GameObject* light = GameObject::Create("Light", go->GetTransform());
            light->SetActive(false);
            bars[b]->indicators.emplace_back(light);
        }
        // Each bar records its own object name, so the trace shows which of the two kept and in
        // what order.
        Record(bars[b]->OnKeep, trace, go->GetName());
    }
    // The link is set on both sides because each bar looks at its own partner; with one side
    // missing, the other bar could not raise OnKeep later.
    bars[0]->connectedBar = bars[1];
    bars[1]->connectedBar = bars[0];
    auto lit = [](const game::ActionButtonBar* bar) {
        int n = 0;
        for (const auto& light : bar->indicators)
            n += light->ActiveSelf() ? 1 : 0;
        return n;
    };

    for (int i = 0; i < 3; ++i)
        bars[0]->OneIteration();
    bars[0]->DropOne(); // not kept yet: one light off
    EXPECT_EQ(lit(bars[0]), 2);
    bars[0]->OneIteration();
    bars[0]->OneIteration(); // full, partner empty: waits
    EXPECT_TRUE(trace.empty());
    for (int i = 0; i < 3; ++i)
        bars[1]->OneIteration();
    EXPECT_TRUE(trace.empty()); // filling the partner keeps nothing yet

    // Both bars now have 3 of 3 lights, and this step beyond the last light is the one that finds
    // the partner full.
    bars[0]->OneIteration();
    EXPECT_EQ(trace, Trace{"Left"});
    EXPECT_TRUE(bars[0]->KeepIteration && bars[1]->KeepIteration);
    bars[0]->OneIteration(); // kept once only
    // Once kept, the progress is locked on both bars: Drop and DropOne, which would otherwise take
    // lights off, must leave all three lit.
    for (auto* bar : bars) {
        bar->Drop();
        bar->DropOne();
        EXPECT_EQ(lit(bar), 3);
    }
    bars[1]->OneIteration(); // the partner keeps at its own next step
    EXPECT_EQ(trace, (Trace{"Left", "Right"}));
    bars[1]->OneIteration();
    EXPECT_EQ(trace.size(), size_t(2));
}

// One light and three steps give two steps beyond full, the point at which a linked bar could
// keep, yet nothing is raised.
TEST(ActionButtonBar, WithoutAPartnerNeverKeeps) {
    eng::test::TestWorld world;
    auto* bar = GameObject::Create("Bar")->AddComponent<game::ActionButtonBar>();
    bar->indicators.emplace_back(GameObject::Create("Light"));
    Trace trace;
    Record(bar->OnKeep, trace, "keep");
    for (int i = 0; i < 3; ++i)
        bar->OneIteration();
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(bar->KeepIteration);
    // Exactly one complaint is expected, about the missing link. The size is asserted first
    // because the next line reads element 0.
    ASSERT_EQ(bar->CheckData().size(), size_t(1));
    EXPECT_EQ(bar->CheckData()[0].field, "connectedBar");
}

// The pointer's type decides which ForceComplete runs: the wired call reaches the counter's own
// one-shot form, a base pointer the repeating one. The total goes 1 after two wired calls, 3 after
// two base calls and 4 after the reload and one wired call.
TEST(ButtonCount, ForceCompleteIsOneShotWhenWiredAndEveryTimeAsAnActionObject) {
    eng::test::TestWorld world;
    GameObject* go = GameObject::Create("Counter");
    auto* counter = go->AddComponent<game::ButtonCount>();
    counter->type = ActionType::completeEvent;
    int completions = 0;
    counter->OnComplete.AddListener([&completions] { ++completions; });
    // Scene wiring names the method: the most-derived class's form is found.
    auto* trigger = GameObject::Create("Button")->AddComponent<game::MechTrigger>();
    leveltest::WireCall(trigger->OnHandConnect, counter, "ForceComplete");
    world.StepFrames(1);

    trigger->OnHandConnect.Invoke();
    trigger->OnHandConnect.Invoke();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(counter->IsCompleted());
    // Code holding it as an ActionObject completes it again, every time.
    ActionObject* asAction = counter;
    asAction->ForceComplete();
    asAction->ForceComplete();
    EXPECT_EQ(completions, 3);
    // Reload re-arms the one-shot form, so the same wiring that was ignored above completes once
    // more.
    counter->Reload();
    trigger->OnHandConnect.Invoke();
    EXPECT_EQ(completions, 4);
}

// The expected completions also decide the expected parent: a box that completes a prop is
// attached to its zone, and one that completes nothing stays without a parent.
struct BoxCase {
    const char* name;
    bool contract;
    bool canComplete;
    int completions;
};

TEST(BoxActivator, CompletesThePropItLandsOnWhenItMay) {
    const BoxCase cases[] = {
        {"prop ready", true, true, 1},
        {"prop not ready", true, false, 0},
        {"no prop", false, true, 0},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TestWorld world(0.02f);
        GameObject* pad = GameObject::Create("Pad");
        pad->AddComponent<eng::BoxCollider>()->size = {2, 0.2f, 2};
        // The pad's top is at 0.1 and the sensor spans 0.1 to 0.5 above it, so a box resting on
        // the pad with its centre near 0.25 lies inside the sensor.
        GameObject* zone = GameObject::Create("Zone", pad->GetTransform());
        zone->GetTransform()->SetLocalPosition({0, 0.3f, 0});
        auto* sensor = zone->AddComponent<eng::BoxCollider>();
        sensor->size = {1, 0.4f, 1};
        sensor->isTrigger = true;
        int completions = 0;
        // Without this component the zone is a bare sensor: the box still enters it and lands but
        // finds nothing to complete.
        if (c.contract) {
            auto* prop = zone->AddComponent<ActionObject>();
            prop->type = ActionType::completeEvent;
            prop->canComplete = c.canComplete;
            prop->OnComplete.AddListener([&completions] { ++completions; });
        }
        GameObject* box = GameObject::Create("Box");
        box->GetTransform()->SetPosition({0, 1.5f, 0});
        box->AddComponent<eng::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
        box->AddComponent<eng::Rigidbody>();
        box->AddComponent<game::BoxActivator>();
        // The fall of about 1.25 m takes roughly half a second, which leaves time to settle before
        // the checks.
        world.StepSeconds(1.5f);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(box->GetTransform()->GetParent(), completions ? zone->GetTransform() : nullptr);
        EXPECT_LT(box->GetTransform()->GetPosition().y, 0.4f); // landed either way
    }
}

// No frame is stepped between the pool calls and the checks, so the switch of isKinematic has to
// happen inside Spawn and Despawn themselves. The template is kinematic to prove that spawning
// changes it.
TEST(BoxActivator, PoolMakesItFallWhenSpawnedAndHoldsItWhenPutAway) {
    eng::test::TestWorld world;
    GameObject* templ = GameObject::Create("Box");
    templ->AddComponent<eng::BoxCollider>();
    templ->AddComponent<eng::Rigidbody>()->isKinematic = true;
    templ->AddComponent<game::BoxActivator>();
    templ->SetActive(false);
    eng::ObjectPool& pool = eng::ObjectPool::Of(world);
    GameObject* box = pool.Spawn(templ, {0, 2, 0}, eng::Quat::identity);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->GetComponent<eng::Rigidbody>()->isKinematic);
    pool.Despawn(box);
    EXPECT_TRUE(box->GetComponent<eng::Rigidbody>()->isKinematic);
}

// The ball must be destroyed rather than put away. If it went back to the pool, FreeCount would be
// 1 and the next spawn would hand out the same ball.
TEST(FloorTrigger, DestroysFallingBallsAndThePoolNeverHandsThemOutAgain) {
    eng::test::TestWorld world(0.02f);
    GameObject* floor = GameObject::Create("Floor");
    auto* volume = floor->AddComponent<eng::BoxCollider>();
    volume->size = {4, 0.5f, 4};
    volume->isTrigger = true;
    floor->AddComponent<game::FloorTrigger>();
    GameObject* templ = GameObject::Create("Ball");
    templ->SetTag("ball");
    templ->AddComponent<eng::SphereCollider>()->radius = 0.1f;
    templ->AddComponent<eng::Rigidbody>();
    templ->SetActive(false);
    GameObject* crate = GameObject::Create("Crate"); // falls in too, but is no ball
    crate->GetTransform()->SetPosition({1, 1, 0});
    crate->AddComponent<eng::SphereCollider>()->radius = 0.1f;
    // Without gravity the crate moves at a steady 3 m/s, from height 1 to about -2 in the second
    // that follows, so it passes right through the volume. It survives because it lacks the ball
    // tag.
    crate->AddComponent<eng::Rigidbody>()->useGravity = false;
    crate->GetComponent<eng::Rigidbody>()->SetVelocity({0, -3, 0});

    eng::ObjectPool& pool = eng::ObjectPool::Of(world);
    // Held through a Ref, which compares equal to null once the object is destroyed; a raw pointer
    // would dangle and could not be checked.
    eng::Ref<GameObject> ball = pool.Spawn(templ, {0, 1, 0}, eng::Quat::identity);
    ASSERT_TRUE(ball);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(ball == nullptr);
    EXPECT_FALSE(crate->IsDestroyed());
    EXPECT_EQ(pool.SpawnedCount(templ), 0);
    EXPECT_EQ(pool.FreeCount(templ), 0);
    // Spawning again after the loss must build a live ball from the template and count it as the
    // one in use.
    GameObject* next = pool.Spawn(templ, {0, 3, 0}, eng::Quat::identity);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsDestroyRequested());
    EXPECT_EQ(pool.SpawnedCount(templ), 1);
}

// For a fog that has not cleared, the intensity left is 1 - rate x seconds: 1 - 0.5 x 1 = 0.5. At
// that rate it clears after 1 / 0.5 = 2 s, so the last case waits 2.2 s.
struct FogCase {
    const char* name;
    float rate;
    float secondRate; // a second start while fading (ignored)
    float seconds;
    bool cleared;
    float intensity; // left after `seconds` (when not cleared)
};

TEST(Fog, FadesAtItsFirstRateAndSwitchesOffWhenClear) {
    const FogCase cases[] = {
        {"rate 0 never clears", 0.0f, 5.0f, 3.0f, false, 1.0f},
        {"half a unit per second", 0.5f, 5.0f, 1.0f, false, 0.5f},
        {"clears in two seconds", 0.5f, 5.0f, 2.2f, true, 0.0f},
    };
    for (const FogCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TestWorld world(0.05f);
        eng::Material shared("Fog", "FogMaterial");
        shared.SetFloat(game::Fog::IntensityProperty, 1.0f);
        GameObject* go = GameObject::Create("Fog");
        go->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(&shared);
        auto* fog = go->AddComponent<game::Fog>();
        int completions = 0;
        fog->OnComplete.AddListener([&completions] { ++completions; });
        world.StepFrames(1);
        fog->StartReduceFogIntensity(c.rate);
        // At 5 units per second the fog would be gone in 0.2 s, so heeding this call would fail
        // the first two cases. A first start with rate 0 also counts as a start and blocks it.
        fog->StartReduceFogIntensity(c.secondRate);
        world.StepSeconds(c.seconds);
        EXPECT_EQ(completions, c.cleared ? 1 : 0);
        EXPECT_EQ(go->ActiveSelf(), !c.cleared);
        eng::Material* own = go->GetComponent<eng::MeshRenderer>()->GetMaterial();
        // The tolerance of 0.03 allows for one frame more or less: 0.05 s at 0.5 per second is
        // 0.025.
        if (!c.cleared) {
            EXPECT_NEAR(own->GetFloat(game::Fog::IntensityProperty), c.intensity, 0.03f);
        }
        EXPECT_FLOAT_EQ(shared.GetFloat(game::Fog::IntensityProperty), 1.0f); // its own copy fades
    }
}

// The water sinks from 0 to -3.4 in local height. Stopping freezes it and closes the valve; a
// restart spends time in proportion to the height left, so the same pace holds instead of a new
// full-length drain.
TEST(FishTank, StoppingKeepsTheLevelAndARestartDrainsTheRestInProportion) {
    eng::test::TestWorld world(0.05f);
    GameObject* tank = GameObject::Create("Tank");
    GameObject* water = GameObject::Create("Water", tank->GetTransform());
    GameObject* valve = GameObject::Create("Valve", tank->GetTransform());
    GameObject* stream = GameObject::Create("Stream", tank->GetTransform());
    stream->SetActive(false);
    auto* bulbMesh = GameObject::Create("Bulb", tank->GetTransform())->AddComponent<eng::MeshRenderer>();
    eng::Material off("Standard", "Off"), on("Standard", "On");
    auto* fish = tank->AddComponent<game::FishTank>();
    fish->type = ActionType::completeEvent;
    fish->_water = water;
    fish->_valve = valve;
    fish->_particleWater = stream;
    fish->bulb.bulb = bulbMesh;
    fish->bulb.off = &off;
    fish->bulb.On = &on;
    fish->_speed = 1.0f; // 3.4 s for the full height
    int completions = 0;
    fish->OnComplete.AddListener([&completions] { ++completions; });
    world.StepFrames(1);

    fish->StartWateLoss();
    EXPECT_EQ(bulbMesh->GetSharedMaterial(), &on);
    EXPECT_TRUE(stream->ActiveSelf());
    world.StepSeconds(1.0f);
    fish->StopWaterLoss();
    const float stoppedAt = water->GetTransform()->GetLocalPosition().y;
    // The bounds are wide on purpose: they show that the water moved and did not run out, without
    // fixing the exact level after one second.
    EXPECT_LT(stoppedAt, -0.2f);
    EXPECT_GT(stoppedAt, -3.2f);
    EXPECT_EQ(bulbMesh->GetSharedMaterial(), &off);
    EXPECT_FALSE(stream->ActiveSelf());
    world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(water->GetTransform()->GetLocalPosition().y, stoppedAt);
    // The stop also turns the valve back to 0, which has had a whole second to finish by now.
    EXPECT_NEAR(valve->GetTransform()->GetLocalEulerAngles().z, 0.0f, 0.01f);

    // The rest takes (what is left) x _speed seconds, then the valve settles in 0.1 s.
    const float left = stoppedAt + 3.4f;
    fish->StartWateLoss();
    // With the water stopped at -1, for example, 2.4 s remain and this steps 2.3 s, just short of
    // the end. The next 0.35 s passes the end by 0.25 s, enough for the valve to settle and
    // OnComplete to follow.
    world.StepSeconds(left - 0.1f);
    EXPECT_EQ(completions, 0);
    EXPECT_GT(water->GetTransform()->GetLocalPosition().y, -3.4f);
    world.StepSeconds(0.35f);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(water->GetTransform()->GetLocalPosition().y, -3.4f);
    EXPECT_FALSE(stream->ActiveSelf());
    // A finished drain leaves the valve half a turn open, unlike a stop, which returns it to 0.
    EXPECT_NEAR(std::fabs(valve->GetTransform()->GetLocalEulerAngles().z - 180.0f), 0.0f, 0.5f);
}

TEST(StaffBlast, BurstsOnceAfterItsDelay) {
    eng::test::TestWorld world(0.02f);
    GameObject* bundle = GameObject::Create("Bundle");
    auto* blast = bundle->AddComponent<game::StaffBlast>();
    for (int i = 0; i < 3; ++i) {
        GameObject* staff = GameObject::Create("Staff", bundle->GetTransform());
        staff->GetTransform()->SetLocalPosition({3.0f * float(i), 0, 0}); // apart: they never touch
        staff->AddComponent<eng::BoxCollider>()->size = {0.1f, 1, 0.1f};
        auto* body = staff->AddComponent<eng::Rigidbody>();
        body->isKinematic = true;
        // Gravity is off so that the launch speed can still be read some frames after the burst;
        // 0.1 s of falling would take about 1 m/s off the vertical speed.
        body->useGravity = false;
        staff->SetActive(false);
        blast->staff.emplace_back(body);
    }
    blast->minDirection = {1, 2, 0};
    blast->maxDirection = {2, 3, 0};
    blast->minTorqueForce = blast->maxTorqueForce = 1.0f;
    Trace trace;
    Record(blast->OnBlast, trace, "blast");
    world.StepFrames(1);
    blast->Blast(0.5f);
    // With its delay of 0, this call would burst the bundle before the check at 0.4 s if it were
    // heeded or replaced the first one.
    blast->Blast(0.0f); // ignored: a blast has started
    world.StepSeconds(0.4f);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(blast->staff[0]->GetGameObject()->ActiveSelf());
    world.StepSeconds(0.2f);
    EXPECT_EQ(trace, Trace{"blast"});
    for (const auto& body : blast->staff) {
        EXPECT_TRUE(body->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(body->isKinematic);
        // Each component lies between the matching ones of minDirection and maxDirection, here 1
        // to 2 sideways and 2 to 3 upwards, with 0.01 to spare for rounding.
        const Vector3 v = body->GetVelocity();
        EXPECT_TRUE(v.x >= 0.99f && v.x <= 2.01f && v.y >= 1.99f && v.y <= 3.01f) << v.x << " " << v.y;
    }
    // The one-shot rule outlasts the burst: a call after it must not raise OnBlast again.
    blast->Blast(0.0f);
    world.StepSeconds(0.1f);
    EXPECT_EQ(trace.size(), size_t(1));
}

} // namespace
