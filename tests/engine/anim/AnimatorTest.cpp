/*
 * Checks how an Animator plays clips, follows transitions, reads parameters and calls event
 * methods. The fixture builds a small hand with a finger and a glow, two clips and a controller.
 * Each test attaches an Animator, moves the world on in frames of 0.1 s, and compares the pose,
 * state time, received calls or log with values worked out from the keys. Clips, events and extra
 * parameters are set up before the Animator is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "support/TestWorld.h"

using namespace eng;

// Receives animation events by name through reflection.
class IceProp : public Component {
    ENG_TYPE(IceProp)
public:
    // Calls are kept in the order they arrive, with the argument in the text, so one comparison
    // checks order, count and parameters.
    std::vector<std::string> calls;
    void IceMelted() { calls.push_back("IceMelted"); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
};

// Events find their method by the names registered here; a method left out would count as having
// no receiver.
ENG_REFLECT(IceProp, eng::Component) {
    ENG_METHOD(IceMelted);
    ENG_METHOD(Count);
    ENG_METHOD(Say);
}

namespace {

AnimationEventInfo Event(float time, std::string fn, int i = 0, std::string s = {}) {
    AnimationEventInfo e;
    e.time = time;
    e.functionName = std::move(fn);
    e.intParameter = i;
    e.stringParameter = std::move(s);
    return e;
}

// Each key is a time and three numbers, whatever the property; an Active curve uses just the first
// of them.
ClipCurve Curve(std::string path, ClipProperty property, std::vector<ClipKey> keys) {
    ClipCurve c;
    c.path = std::move(path);
    c.property = property;
    c.keys = std::move(keys);
    return c;
}

AnimatorParameter Param(std::string name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    return p;
}

AnimatorState State(std::string name, AnimationClip* clip, std::string speedParameter = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = Ref<AnimationClip>(clip);
    s.speedParameter = std::move(speedParameter);
    return s;
}

// Builds a transition with a single condition. The threshold can be left out for the bool and
// trigger conditions used here.
AnimatorTransition Transition(std::string from, std::string to, std::string param, ConditionMode mode,
                              float threshold = 0.0f) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    AnimatorCondition c;
    c.parameter = std::move(param);
    c.mode = mode;
    c.threshold = threshold;
    t.conditions.push_back(c);
    return t;
}

// The world is declared first, so it exists before the member initialisers below create objects in
// it. The clips come before the controller that SetUp makes refer to them.
class AnimatorTest : public ::testing::Test {
protected:
    test::TestWorld world{0.1f};
    GameObject* go = GameObject::Create("hand");
    Transform* finger = GameObject::Create("Finger", go->GetTransform())->GetTransform();
    GameObject* glow = GameObject::Create("Glow", finger);
    AnimationClip open{"HandOpen"};
    AnimationClip fist{"HandFist"};
    AnimatorController controller{"HandController"};
    IceProp* receiver = go->AddComponent<IceProp>();

    void SetUp() override {
        // Open: the finger rises by 1 over 1 s, turns 90 degrees, and the glow switches off at 0.5 s.
        open.length = 1.0f;
        // Paths start at the object that carries the Animator, so "Finger" is its child and
        // "Finger/Glow" the grandchild.
        open.curves.push_back(Curve("Finger", ClipProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {0, 1, 0}}}));
        open.curves.push_back(
            Curve("Finger", ClipProperty::LocalEulerAngles, {{0, {0, 0, 0}}, {1, {0, 90, 0}}}));
        open.curves.push_back(
            Curve("Finger/Glow", ClipProperty::Active, {{0, {1, 0, 0}}, {0.5f, {0, 0, 0}}}));
        fist.length = 0.5f;
        fist.loop = true;
        // The empty path means the Animator's own object. Its scale grows from 1 to 2 in 0.5 s,
        // that is by 0.2 each frame.
        fist.curves.push_back(Curve("", ClipProperty::LocalScale, {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}}));
        controller.parameters = {Param("Fist", AnimatorParameterType::Bool),
                                 Param("Shoot", AnimatorParameterType::Trigger),
                                 Param("Speed", AnimatorParameterType::Float)};
        // Open multiplies its playback by Speed, so 1 means normal speed until a test changes it.
        controller.parameters[2].defaultFloat = 1.0f;
        controller.states = {State("Open", &open, "Speed"), State("Fist", &fist)};
        // The first two transitions follow the bool both ways. The third has no source state and
        // so can fire from any state, Fist included.
        controller.transitions = {Transition("Open", "Fist", "Fist", ConditionMode::If),
                                  Transition("Fist", "Open", "Fist", ConditionMode::IfNot),
                                  Transition("", "Open", "Shoot", ConditionMode::If)};
    }

    Animator* MakeAnimator() {
        auto* a = go->AddComponent<Animator>();
        a->SetController(&controller);
        return a;
    }
};

} // namespace

TEST_F(AnimatorTest, ClipsMoveTurnAndSwitchChildren) {
    MakeAnimator();
    world.StepFrames(3);
    // Three frames are 0.3 s of a 1 s clip: 0.3 of the rise and 0.3 × 90 = 27 degrees of the turn.
    EXPECT_NEAR(finger->GetLocalPosition().y, 0.3f, 1e-4f);
    EXPECT_NEAR(finger->GetLocalEulerAngles().y, 27.0f, 1e-2f);
    EXPECT_TRUE(glow->ActiveSelf());
    // At 0.6 s the switch-off key at 0.5 s has been passed.
    world.StepFrames(3);
    EXPECT_FALSE(glow->ActiveSelf());
    world.StepFrames(10); // a clip that does not loop holds its last frame
    EXPECT_FLOAT_EQ(finger->GetLocalPosition().y, 1.0f);
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndTriggersAreUsedUp) {
    Animator* a = MakeAnimator();
    world.StepFrames(1);
    a->SetBool("Fist", true);
    world.StepFrames(1);
    EXPECT_TRUE(a->IsInState("Fist"));
    world.StepFrames(7); // looping: 0.7 s into a 0.5 s clip shows 0.2 s
    // The frame that enters Fist adds no time to it, so the seven frames after it make 0.7 s. The
    // scale at 0.2 s is 1 + 0.2 / 0.5 = 1.4.
    EXPECT_NEAR(go->GetTransform()->GetLocalScale().x, 1.4f, 1e-3f);

    a->SetTrigger("Shoot"); // from any state
    world.StepFrames(1);
    EXPECT_TRUE(a->IsInState("Open"));
    world.StepFrames(2);
    // If the trigger were still set, it would pull the state back to Open again.
    EXPECT_TRUE(a->IsInState("Fist")); // back through the bool; the trigger was used up

    a->SetBool("Missing", true);
    a->SetBool("Missing", true);
    // Two writes to the same missing name leave one error, so a call made every frame cannot flood
    // the log.
    EXPECT_EQ(world.log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(world.log.Has(LogLevel::Error,
                              "Animator on 'hand': no bool parameter 'Missing'; add it to the controller"));
}

TEST_F(AnimatorTest, SpeedParameterAndPlaybackSpeedScaleAndReverseTime) {
    Animator* a = MakeAnimator();
    a->Play("Open", 0, 0.5f);
    EXPECT_FLOAT_EQ(a->GetCurrentNormalizedTime(), 0.5f);
    EXPECT_NEAR(finger->GetLocalPosition().y, 0.5f, 1e-5f); // shown at once
    a->SetFloat("Speed", -1.0f);
    world.StepFrames(2);
    // Speed -1 for 0.2 s takes the time from 0.5 back to 0.3.
    EXPECT_NEAR(a->GetCurrentNormalizedTime(), 0.3f, 1e-4f);
    a->speed = 0.5f;
    world.StepFrames(10); // past the start: the time goes on below 0, the pose holds the first frame
    // The two speeds multiply: -1 × 0.5 over 1 s moves the time by -0.5, from 0.3 to -0.2.
    EXPECT_NEAR(a->GetCurrentNormalizedTime(), -0.2f, 1e-4f);
    EXPECT_EQ(finger->GetLocalPosition().y, 0.0f);

    // The bool is set before Play, because with it false the transition from Fist would lead
    // straight back to Open.
    a->SetBool("Fist", true);
    a->Play("HandFist"); // by clip name too
    world.StepFrames(1);
    EXPECT_TRUE(a->IsInState("Fist"));
    float t = a->GetCurrentNormalizedTime();
    a->Play("Fist"); // a playing state is not restarted
    // Exact equality is meant: even a restart at the same state would show as a changed time.
    EXPECT_EQ(a->GetCurrentNormalizedTime(), t);
}

TEST_F(AnimatorTest, EventsCallMethodsByNameOncePerPass) {
    fist.events = {Event(0.25f, "Count", 7), Event(0.4f, "Say", 0, "hi")};
    open.events = {Event(0.0f, "IceMelted"), Event(0.6f, "IceMelted")};
    Animator* a = MakeAnimator();
    world.StepFrames(10);
    // One pass of Open gives both calls, so an event at time 0 fires when the state starts.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"IceMelted", "IceMelted"}));

    receiver->calls.clear();
    // Again the bool has to agree with the state being played, or a transition would leave it
    // during the ten frames.
    a->SetBool("Fist", true);
    a->Play("Fist");
    world.StepFrames(10); // two passes of 0.5 s
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Count 7", "Say hi", "Count 7", "Say hi"}));

    receiver->calls.clear();
    a->SetBool("Fist", false);
    // Starting at the end lets time run backwards. The pass stops at 0.5, so the event at time 0
    // is not reached.
    a->Play("Open", 0, 1.0f);
    a->SetFloat("Speed", -1.0f);
    world.StepFrames(5); // backwards from 1.0 to 0.5 passes 0.6 once
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"IceMelted"});
}

TEST_F(AnimatorTest, EventWithoutReceiverIsReportedOnce) {
    open.events = {Event(0.1f, "Nobody")};
    open.loop = true;
    MakeAnimator();
    // 2.5 s of a looping 1 s clip pass the event at 0.1, 1.1 and 2.1 s, yet one error is logged.
    world.StepFrames(25);
    EXPECT_EQ(world.log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(world.log.Has(LogLevel::Error,
                              "Animator on 'hand': animation event 'Nobody' has no receiver; add a "
                              "component with that method"));
}

TEST_F(AnimatorTest, TimeParameterSetsTheStateTime) {
    controller.parameters.push_back(Param("AnimProgress", AnimatorParameterType::Float));
    // states[0] is Open. With a time parameter, its value sets the position in the clip.
    controller.states[0].timeParameter = "AnimProgress";
    Animator* a = MakeAnimator();
    a->SetFloat("AnimProgress", 0.75f);
    world.StepFrames(3);
    // Three frames have passed and the time is still 0.75, so the frame time is not added to it.
    EXPECT_FLOAT_EQ(a->GetCurrentNormalizedTime(), 0.75f);
    EXPECT_NEAR(finger->GetLocalPosition().y, 0.75f, 1e-5f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndTheClipsAreListedInStateOrder) {
    Animator* a = MakeAnimator();
    world.StepFrames(2);
    a->SetEnabled(false);
    world.StepFrames(5);
    // Two enabled frames give 0.2; the five disabled ones add nothing.
    EXPECT_NEAR(a->GetCurrentNormalizedTime(), 0.2f, 1e-4f);
    std::vector<AnimationClip*> clips = a->GetClips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0], &open);
}

TEST_F(AnimatorTest, ControllersAndClipsLoadFromAssetFiles) {
    AssetDatabase& assets = AssetDatabase::Of(world);
    assets.AddFileText("anim/Lever.json", R"({"type": "AnimationClip", "fields": {"length": 2, "curves": [
        {"path": "", "property": 1, "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 90]}]}],
        "events": [{"time": 1, "functionName": "Count", "intParameter": 3}]}})");
    assets.AddFileText("anim/Lever.controller.json", R"({"type": "AnimatorController", "fields": {
        "parameters": [{"name": "Pull", "type": 3}],
        "states": [{"name": "Idle"}, {"name": "Pull", "clip": {"asset": "anim/Lever.json"}}],
        "transitions": [{"from": "Idle", "to": "Pull", "conditions": [{"parameter": "Pull", "mode": 0}]}]}})");
    // Loading the controller also brings in the clip that its Pull state names by asset path, so
    // both files are registered first.
    auto* loaded = assets.Load<AnimatorController>("anim/Lever.controller.json");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(world.log.Count(LogLevel::Error), 0);
    auto* a = go->AddComponent<Animator>();
    a->SetController(loaded);
    a->SetTrigger("Pull");
    world.StepFrames(11); // into Pull, then 1 s of it
    EXPECT_TRUE(a->IsInState("Pull"));
    // The first frame makes the transition and the other ten play 1 s of the 2 s clip: half of 90
    // degrees, and just far enough for the event at 1 s.
    EXPECT_NEAR(go->GetTransform()->GetLocalEulerAngles().z, 45.0f, 0.1f);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Count 3"});
}
