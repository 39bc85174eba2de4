// The claw crane on real physics triggers: its cycles, the catch of a key
// lying under the hook, when the key completes and when the buttons leave
// play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/crane/HandHookObj.h"
#include "game/mechanics/triggers/VariableButton.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using game::ActionObject;
using game::HandHookObj;

// A crane hanging 3 m up: at the bottom of Activate (hook y -2.53) the grab volume spans
// y -0.03 to 0.47, with a key lying at 0.22 well inside it.
struct Crane {
    HandHookObj* crane = nullptr;
    eng::Transform* hook = nullptr;
    eng::Transform* rope = nullptr;
    std::vector<eng::Transform*> claws;
    game::VariableButton* button = nullptr;
    eng::Ref<ActionObject> key;
    int completions = 0;

    explicit Crane(bool withKey) {
        GameObject* root = GameObject::Create("Crane");
        root->SetActive(false);
        root->GetTransform()->SetPosition({0, 3, 0});
        rope = GameObject::Create("Rope", root->GetTransform())->GetTransform();
        hook = GameObject::Create("Hook", root->GetTransform())->GetTransform();
        hook->SetLocalPosition({0, -0.675f, 0});
        for (float y : {0.0f, 180.0f}) {
            eng::Transform* claw = GameObject::Create("Claw", hook)->GetTransform();
            claw->SetLocalEulerAngles({0, y, 0});
            claws.push_back(claw);
        }
        eng::Transform* center = GameObject::Create("Center", hook)->GetTransform();
        center->SetLocalPosition({0, -0.3f, 0});
        GameObject* grab = GameObject::Create("Grab", hook);
        auto* volume = grab->AddComponent<eng::BoxCollider>();
        volume->isTrigger = true;
        volume->center = {0, -0.25f, 0};
        volume->size = {0.5f, 0.5f, 0.5f};
        button = GameObject::Create("Button", root->GetTransform())->AddComponent<game::VariableButton>();
        crane = grab->AddComponent<HandHookObj>();
        crane->hookObj = hook;
        crane->rope = rope;
        for (eng::Transform* claw : claws)
            crane->hookClaws.emplace_back(claw);
        crane->handCollider = volume;
        crane->center = center;
        crane->buttons.emplace_back(button);
        crane->_targetY = -2.53f;
        root->SetActive(true);
        // A loose body beside the key: not a completion prop, never caught.
        Body("Loose", {0.15f, 0.22f, 0.1f}, false);
        if (withKey) {
            GameObject* k = Body("Key", {0, 0.22f, 0}, true);
            key = k->AddComponent<ActionObject>();
            key->type = game::ActionType::completeEvent;
            key->OnComplete.AddListener([this] { ++completions; });
        }
    }

    static GameObject* Body(const char* name, eng::Vector3 at, bool kinematic) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        go->GetTransform()->SetLocalScale({0.1f, 0.1f, 0.1f});
        go->AddComponent<eng::BoxCollider>();
        auto* body = go->AddComponent<eng::Rigidbody>();
        body->isKinematic = kinematic;
        body->useGravity = false;
        return go;
    }

    float ClawAngle() const {
        float x = claws.front()->GetLocalEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
};

enum class Op { Activate, ActivateDown, ActivateUp, DestroyKey };

struct Step {
    float at; // seconds after the start
    Op op;
};

struct Expect {
    float at;
    int completions;
    bool buttonInPlay;
    bool played;
};

struct CraneCase {
    const char* name;
    bool withKey;
    std::vector<Step> steps;
    std::vector<Expect> expects;
    float finalClaw;
    float finalHookY;
};

TEST(HandHookObj, CyclesCatchTheKeyAndCompleteIt) {
    const CraneCase cases[] = {
        {"a cycle over nothing ends open and completes nothing",
         false,
         {{0.0f, Op::Activate}},
         {{1.3f, 0, true, true}, {2.8f, 0, true, false}},
         0.0f,
         -0.675f},
        {"a key caught at the bottom completes at the top, the buttons leave play at the catch",
         true,
         {{0.0f, Op::Activate}},
         {{1.3f, 0, true, true}, {1.6f, 0, false, true}, {2.4f, 0, false, true}, {2.8f, 1, false, false}},
         35.0f,
         -0.675f},
        {"a second Activate during a cycle is ignored; after it one runs again",
         true,
         {{0.0f, Op::Activate}, {0.5f, Op::Activate}, {2.8f, Op::Activate}},
         {{2.7f, 1, false, false}, {3.0f, 1, false, true}, {5.6f, 2, false, false}},
         35.0f,
         -0.675f},
        {"a key caught going down completes at the bottom and again at the top",
         true,
         {{0.0f, Op::ActivateDown}, {2.0f, Op::ActivateUp}},
         {{1.45f, 0, false, true}, {1.7f, 1, false, false}, {3.2f, 2, false, false}},
         35.0f,
         -0.675f},
        {"ActivateDown over nothing stays down and opens the claws",
         false,
         {{0.0f, Op::ActivateDown}},
         {{1.7f, 0, true, false}},
         0.0f,
         -2.53f},
        {"a key destroyed while held does not complete",
         true,
         {{0.0f, Op::Activate}, {1.8f, Op::DestroyKey}},
         {{1.6f, 0, false, true}, {2.8f, 0, false, false}},
         35.0f,
         -0.675f},
    };
    for (const CraneCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TestWorld world;
        Crane r(c.withKey);
        world.StepFrames(1); // Start: the hook's height is remembered
        float now = 0.0f;
        size_t step = 0, expect = 0;
        const float end = 6.0f;
        while (now < end) {
            while (step < c.steps.size() && c.steps[step].at <= now + 1e-4f) {
                switch (c.steps[step].op) {
                case Op::Activate:
                    r.crane->Activate();
                    break;
                case Op::ActivateDown:
                    r.crane->ActivateDown();
                    break;
                case Op::ActivateUp:
                    r.crane->ActivateUp();
                    break;
                case Op::DestroyKey:
                    eng::Destroy(r.key->GetGameObject());
                    break;
                }
                ++step;
            }
            world.StepFrames(1);
            now += world.FrameDt();
            while (expect < c.expects.size() && c.expects[expect].at <= now + 1e-4f) {
                const Expect& e = c.expects[expect];
                SCOPED_TRACE("at " + std::to_string(e.at));
                EXPECT_EQ(r.completions, e.completions);
                EXPECT_EQ(!r.button->IsDeactivated(), e.buttonInPlay);
                EXPECT_EQ(r.crane->IsPlayed(), e.played);
                ++expect;
            }
        }
        EXPECT_NEAR(r.ClawAngle(), c.finalClaw, 0.01f);
        EXPECT_NEAR(r.hook->GetLocalPosition().y, c.finalHookY, 1e-4f);
        if (c.withKey && r.key) {
            // The key is held at the centre and went there with the crane's "put".
            EXPECT_EQ(r.crane->Key(), r.key.Get());
            EXPECT_NEAR(r.key->GetTransform()->GetLocalPosition().y, 0.0f, 1e-4f);
            EXPECT_EQ(world.Audio().Calls("PlaySoundAt").size(), 1u);
        }
    }
}

TEST(HandHookObj, ClawsCloseAndOpenOnRequest) {
    eng::test::TestWorld world;
    Crane r(false);
    world.StepFrames(1);
    r.crane->handCollider->SetEnabled(false);
    r.crane->CloseClaw();
    EXPECT_TRUE(r.crane->handCollider->IsEnabled());
    world.StepSeconds(0.6f);
    EXPECT_NEAR(r.ClawAngle(), 25.0f, 0.01f);
    r.crane->OpenClaw();
    world.StepSeconds(1.1f);
    EXPECT_NEAR(r.ClawAngle(), 0.0f, 0.01f);
}

TEST(HandHookObj, MissingPartsAreNamedAndTheCraneStaysIdle) {
    eng::test::TestWorld world;
    GameObject* go = GameObject::Create("Crane");
    auto* crane = go->AddComponent<HandHookObj>();
    const std::vector<eng::DataIssue> issues = crane->CheckData();
    std::vector<std::string> fields;
    for (const auto& i : issues)
        fields.push_back(i.field);
    EXPECT_EQ(fields, (std::vector<std::string>{"hookObj", "hookClaws", "rope", "handCollider", "center"}));
    world.StepFrames(1);
    crane->Activate();
    EXPECT_FALSE(crane->IsPlayed());
    EXPECT_TRUE(world.log.Has(eng::LogLevel::Error,
                              "Crane/HandHookObj.hookObj: set it to the hook that the rope lowers"));
}

} // namespace
