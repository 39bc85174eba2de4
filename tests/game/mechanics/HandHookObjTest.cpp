// The claw crane on real physics triggers: its cycles, the catch of a key
// lying under the hook, when the key completes and when the buttons leave
// play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CraneRig.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using game::ActionObject;
using game::HandHookObj;
using Crane = mechtest::CraneRig;

// Plays scripted timelines against a crane: a table lists for each case the calls to make and the
// states to find, and one loop works through them. In a frame the due calls come first, then the
// physics step, then the due checks, so a check sees what a call of the same frame did. The test
// never reports a catch itself; that comes from the triggers while the hook moves. Two further
// tests cover the claws alone and a crane without its parts.
enum class Op { Activate, ActivateDown, ActivateUp, DestroyKey };

// Steps must be sorted by time. The loop keeps one index that only moves forward, so an early step
// listed after a later one would run late.
struct Step {
    float at; // seconds after the start
    Op op;
};

// Sorted by time like the steps. The completions are counted from the start of the case, so a
// second one reads 2. An entry later than the 6 s the loop runs would be skipped without a
// failure.
struct Expect {
    float at;
    int completions;
    bool buttonInPlay;
    bool played;
};

// The final values are read after 6 s. A claw at 0 is open and at 35 has closed on a key, where it
// stays even if the key is destroyed. The hook rests at -0.675 when up and at -2.53 when down.
struct CraneCase {
    const char* name;
    bool withKey;
    std::vector<Step> steps;
    std::vector<Expect> expects;
    float finalClaw;
    float finalHookY;
};

TEST(HandHookObj, CyclesCatchTheKeyAndCompleteIt) {
    // In the third case the call at 0.5 s falls into the running cycle and is dropped, so the
    // count is still 1 at 2.7 s. The call at 2.8 s finds the crane idle and completes the held key
    // again by 5.6 s.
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
        // A new world and crane for each case, so completions and recorded sounds start from
        // nothing.
        eng::test::TestWorld world;
        Crane r(c.withKey);
        world.StepFrames(1); // Start: the hook's height is remembered
        float now = 0.0f;
        size_t step = 0, expect = 0;
        // Later than the last check at 5.6 s, so the crane is at rest when its final pose is read.
        const float end = 6.0f;
        while (now < end) {
            // The small margin absorbs the rounding of summed frame times. A loop instead of a
            // single test lets several steps fall due in one frame.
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
        // The key reference is null after DestroyKey, so that case skips these checks.
        if (c.withKey && r.key) {
            // The key is held at the centre and went there with the crane's "put".
            EXPECT_EQ(r.crane->Key(), r.key.Get());
            EXPECT_NEAR(r.key->GetTransform()->GetLocalPosition().y, 0.0f, 1e-4f);
            // One sound even after two completions: the key is put in place once and then stays
            // held.
            EXPECT_EQ(world.Audio().Calls("PlaySoundAt").size(), 1u);
        }
    }
}

TEST(HandHookObj, ClawsCloseAndOpenOnRequest) {
    eng::test::TestWorld world;
    Crane r(false);
    world.StepFrames(1);
    // Switched off first, so the next check shows that CloseClaw itself turns the collider on.
    r.crane->handCollider->SetEnabled(false);
    r.crane->CloseClaw();
    EXPECT_TRUE(r.crane->handCollider->IsEnabled());
    world.StepSeconds(0.6f);
    // With nothing to hold the claws stop at 25, not at the 35 seen with a key.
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
    // The comparison includes the order, and the first entry, hookObj, is also the one looked for
    // in the log below.
    EXPECT_EQ(fields, (std::vector<std::string>{"hookObj", "hookClaws", "rope", "handCollider", "center"}));
    world.StepFrames(1);
    // With no hook to lower, the call must return without starting a cycle.
    crane->Activate();
    EXPECT_FALSE(crane->IsPlayed());
    EXPECT_TRUE(world.log.Has(eng::LogLevel::Error,
                              "Crane/HandHookObj.hookObj: set it to the hook that the rope lowers"));
}

} // namespace
