// The completion contract: how a control trigger's events fill the progress
// and what completing does for each action type.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "game/level/MechTrigger.h"
#include "game/mechanics/actions/ActionObject.h"
#include "support/TestWorld.h"

namespace {

using game::ActionObject;
using game::ActionType;
using game::EventPoint;
using game::MechTrigger;

// Frames of a quarter second: progress steps are exact in binary.
constexpr float Dt = 0.25f;

// The trigger and the action sit on the same object. The count is filled by a listener that the
// test adds itself.
struct Prop {
    MechTrigger* trigger = nullptr;
    ActionObject* action = nullptr;
    int completions = 0;
};

// Needs a live TestWorld. The listener is left to the caller, because it captures the address of
// the Prop, which is returned by value here.
Prop MakeProp(ActionType type, EventPoint point, float speed, bool canComplete = true) {
    eng::GameObject* go = eng::GameObject::Create("Prop");
    // Kept inactive during set-up so that Awake finds controlTrigger and the chosen event already
    // filled in.
    go->SetActive(false);
    Prop p;
    p.trigger = go->AddComponent<MechTrigger>();
    p.action = go->AddComponent<ActionObject>();
    p.action->type = type;
    p.action->controlTrigger = p.trigger;
    p.action->incrementProgressEvent = point;
    p.action->progressSpeed = speed;
    p.action->canComplete = canComplete;
    go->SetActive(true); // Awake hooks the trigger
    return p;
}

// One frame, then the event the prop listens to.
void Fire(eng::test::TestWorld& world, Prop& p, EventPoint point, int times) {
    for (int i = 0; i < times; ++i) {
        // Stepping first gives the event a frame time to work with: two OnReturn events at speed 1
        // add 0.25 each and leave the progress at 0.5.
        world.StepFrames(1);
        switch (point) {
        case EventPoint::OnConnect:
            p.trigger->OnHandConnect.Invoke();
            break;
        case EventPoint::OnStay:
            p.trigger->OnHandStay.Invoke();
            break;
        case EventPoint::OnReturn:
            p.trigger->OnHandReturn.Invoke();
            break;
        case EventPoint::OnComplete:
            // Goes through the trigger's own completion call, where the other cases invoke an
            // event directly.
            p.trigger->TriggerComplete(true);
            break;
        }
    }
}

// One row: how the prop is set up, how many events it gets, and the totals expected after the last
// one.
struct ProgressCase {
    const char* name;
    ActionType type;
    EventPoint point;
    // Progress per second when positive. Zero adds nothing, and a negative value fills the
    // progress with a single event.
    float speed;
    bool canComplete;
    int events;
    int completions;
    // Tops out at 1 however many events follow.
    float progress;
};

TEST(ActionObject, ControlTriggerEventsFillProgressAndComplete) {
    // In the 0.5 per second row a frame adds 0.5 x 0.25 = 0.125, so event 8 reaches 1, and events
    // 8 to 12 make the 5 completions.
    const ProgressCase cases[] = {
        {"speed 0 never completes", ActionType::completeEvent, EventPoint::OnConnect, 0.0f, true, 5, 0, 0.0f},
        {"negative speed completes at the first connection", ActionType::completeEvent, EventPoint::OnConnect,
         -1.0f, true, 1, 1, 1.0f},
        {"a one-shot event adds speed x frame time", ActionType::completeEvent, EventPoint::OnReturn, 1.0f,
         true, 2, 0, 0.5f},
        {"oneRun on stay completes once however long the hand stays", ActionType::oneRun, EventPoint::OnStay,
         -1.0f, true, 10, 1, 1.0f},
        // 0.5 per second: full after 2 s (frame 8), then every frame until the hand leaves.
        {"completeEvent on stay completes every frame once full", ActionType::completeEvent,
         EventPoint::OnStay, 0.5f, true, 12, 5, 1.0f},
        {"canComplete false holds the progress at 1", ActionType::completeEvent, EventPoint::OnStay, -1.0f,
         false, 3, 0, 1.0f},
        {"trigger completion drives OnComplete", ActionType::oneRun, EventPoint::OnComplete, -1.0f, true, 3,
         1, 1.0f},
        {"tweenAnimation without an animation does nothing", ActionType::tweenAnimation,
         EventPoint::OnConnect, -1.0f, true, 2, 0, 1.0f},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per row keeps props and log entries of one row out of the next.
        eng::test::TestWorld world(Dt);
        Prop p = MakeProp(c.type, c.point, c.speed, c.canComplete);
        p.action->OnComplete.AddListener([&p] { ++p.completions; });
        Fire(world, p, c.point, c.events);
        EXPECT_EQ(p.completions, c.completions);
        EXPECT_FLOAT_EQ(p.action->Progress(), c.progress);
        EXPECT_EQ(world.log.Count(eng::LogLevel::Error), 0);
    }
}

TEST(ActionObject, ReloadForceAndTryComplete) {
    eng::test::TestWorld world(Dt);
    // The negative speed fills the progress at the first stay event, and oneRun ignores the other
    // two, so three events count once.
    Prop p = MakeProp(ActionType::oneRun, EventPoint::OnStay, -1.0f);
    p.action->OnComplete.AddListener([&p] { ++p.completions; });
    Fire(world, p, EventPoint::OnStay, 3);
    EXPECT_EQ(p.completions, 1);
    EXPECT_TRUE(p.action->IsCompleted());
    p.action->ForceComplete(); // a completed oneRun stays quiet
    EXPECT_EQ(p.completions, 1);

    // Reload clears the progress and also lets a oneRun object complete again, as the second count
    // shows.
    p.action->Reload();
    EXPECT_FLOAT_EQ(p.action->Progress(), 0.0f);
    Fire(world, p, EventPoint::OnStay, 3);
    EXPECT_EQ(p.completions, 2);

    p.action->Reload();
    // canComplete holds back TryComplete but not ForceComplete. What does stop ForceComplete is a
    // oneRun that has already completed, as seen above.
    p.action->canComplete = false;
    p.action->TryComplete();
    EXPECT_EQ(p.completions, 2);
    p.action->ForceComplete();
    EXPECT_EQ(p.completions, 3);
}

TEST(ActionObject, TweenAnimationTypePlaysTheObjectsAnimation) {
    eng::test::TestWorld world(Dt);
    Prop p = MakeProp(ActionType::tweenAnimation, EventPoint::OnConnect, -1.0f);
    // Added after Awake has run, so the test passes only if the action looks for the animation
    // later than that.
    auto* animation = p.action->GetGameObject()->AddComponent<eng::TweenAnimation>();
    // With autoplay the lift would begin by itself, and the check that y is still 0 after two
    // frames would fail.
    animation->autoPlay = false;
    eng::TweenDescriptor lift;
    lift.kind = eng::TweenKind::LocalMove;
    lift.endValue = {0, 2, 0};
    lift.duration = 0.5f;
    animation->animations.push_back(lift);
    world.StepFrames(2);
    EXPECT_FLOAT_EQ(p.action->GetTransform()->GetLocalPosition().y, 0.0f);

    Fire(world, p, EventPoint::OnConnect, 1);
    // The lift lasts 0.5 s, which is two frames of Dt; four leave room for it to start and finish.
    world.StepFrames(4);
    EXPECT_FLOAT_EQ(p.action->GetTransform()->GetLocalPosition().y, 2.0f);
    EXPECT_FALSE(p.action->IsCompleted()); // only oneRun marks the object completed
}

} // namespace
