/*
 * Checks that a world's modules run in an order set by their rank and not by when they were
 * created. The first test builds the same scene in four orders and compares the list of modules,
 * then steps the world to see that a rope pinned to a moving body is placed after physics has
 * moved that body. The second adds modules in the middle of a pass and follows who is called,
 * through a list that all the probes share.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rope/Rope.h"
#include "engine/tween/TransformTweens.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// Asks for the base class to get every module in the order the world holds them; typeid on the
// dereferenced pointer gives the actual type, not WorldModule.
std::vector<std::string> ModuleTypes(World& world) {
    std::vector<std::string> out;
    for (WorldModule* m : world.FindModules<WorldModule>())
        out.push_back(ReadableTypeName(typeid(*m)));
    return out;
}

// Notes each input pass; the first one adds the modules it was built with.
class Probe : public WorldModule {
public:
    Probe(ModuleRank rank, std::string name, std::vector<std::string>& calls)
        : WorldModule(rank)
        , _name(std::move(name))
        , _calls(calls) {}
    std::function<void()> onFirstInput;
    void OnInput() override {
        // Noted before the hook runs, so a module stands ahead of those it adds.
        _calls.push_back(_name);
        if (auto first = std::move(onFirstInput)) first();
    }

private:
    std::string _name;
    // A reference, so that all probes write to the test's one list and their order relative to
    // each other can be read.
    std::vector<std::string>& _calls;
};

} // namespace

TEST(ModuleOrder, EveryCreationOrderRunsTheModulesInOneOrderAndTheRopeFollowsItsBodyInTheSameStep) {
    struct Case {
        const char* name;
        std::vector<const char*> creation;
    };
    const std::vector<Case> cases = {
        {"rope first", {"rope", "body", "tween", "animator"}},
        {"body first", {"body", "rope", "tween", "animator"}},
        {"tween first", {"tween", "animator", "rope", "body"}},
        {"animator first", {"animator", "tween", "body", "rope"}},
    };
    // No module is added by hand: each one comes into the world with the first component or tween
    // that needs it.
    const std::vector<std::string> runOrder = {"PhysicsWorld", "RopeModule", "TweenManager",
                                               "AnimationModule"};
    for (const Case& c : cases) {
        test::TestWorld world(0.02f); // one fixed step per frame
        // Made before any step of the case, so the rope can be tied to it even when the Rigidbody
        // is added later.
        GameObject* body = GameObject::Create("body");
        Rope* rope = nullptr;
        // Copied into a std::string so that the comparisons below look at the text and not at
        // pointers.
        for (const std::string what : c.creation) {
            if (what == "rope") {
                world.BeginCreation(); // fields first, then Awake (as a scene builds it)
                rope = GameObject::Create("rope")->AddComponent<Rope>();
                rope->startAttachment = Ref<Transform>(body->GetTransform());
                world.EndCreation();
            } else if (what == "body") {
                body->AddComponent<SphereCollider>();
                auto* rb = body->AddComponent<Rigidbody>();
                // With gravity off and a speed of 1 along x, the body moves 0.02 a step, to 0.02,
                // 0.04 and 0.06.
                rb->useGravity = false;
                rb->SetVelocity({1, 0, 0});
            } else if (what == "tween") {
                Tweens::Move(GameObject::Create("tweened")->GetTransform(), {0, 1, 0}, 1.0f);
            } else {
                GameObject::Create("animated")->AddComponent<Animator>();
            }
        }
        EXPECT_EQ(ModuleTypes(world), runOrder) << c.name;

        for (int step = 1; step <= 3; ++step) {
            world.StepFrames(1);
            EXPECT_NEAR(body->GetTransform()->GetPosition().x, 0.02f * float(step), 1e-4f) << c.name;
            // Pinned where the body is after this step's physics, not where it was before.
            EXPECT_NEAR(rope->Points().front().x, body->GetTransform()->GetPosition().x, 1e-5f) << c.name;
        }
    }
}

TEST(ModuleOrder, AModuleAddedDuringAPassIsReachedOnlyWhenItRanksLaterAndNoneRunsTwice) {
    test::TestWorld world;
    std::vector<std::string> calls;
    auto* ui = world.AddModule<Probe>(ModuleRank::Ui, "ui", calls);
    ui->onFirstInput = [&] {
        // This rank comes before Ui, whose turn has already begun, so the module misses the first
        // frame. Adding it also must not make "ui" run again.
        world.AddModule<Probe>(ModuleRank::Assets, "assets", calls);
        world.AddModule<Probe>(ModuleRank::Render, "render", calls);
        // Of equal rank, so it goes behind the one already there and is still reached in this
        // pass.
        world.AddModule<Probe>(ModuleRank::Ui, "second ui", calls);
    };
    world.StepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"ui", "second ui", "render"}));
    calls.clear();
    world.StepFrames(1);
    // With nothing added this time, all four run once in order of rank, and "assets" now comes
    // first.
    EXPECT_EQ(calls, (std::vector<std::string>{"assets", "ui", "second ui", "render"}));
}
