/*
 * Simulates ropes hung from an anchor, some tied to a hook as well, and checks their settled
 * shape, length changes and tearing. Tests move an attachment or change the length, step the world
 * in frames of 0.02 s until the rope has had time to settle, then read its points. Tolerances are
 * looser at the free end, because only the attached end is pinned.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeCursor.h"
#include "engine/tween/TransformTweens.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

class RopeTest : public ::testing::Test {
protected:
    test::TestWorld world{0.02f};
    Transform* anchor = GameObject::Create("anchor")->GetTransform();
    Transform* hook = GameObject::Create("hook")->GetTransform();

    // Without toHook the far end stays free and the rope simply hangs.
    Rope* MakeRope(float length, bool toHook) {
        world.BeginCreation(); // fields first, then Awake (as a scene builds it)
        auto* r = GameObject::Create("rope", anchor)->AddComponent<Rope>();
        r->restLength = length;
        r->resolution = 0.25f;
        if (toHook) r->endAttachment = Ref<Transform>(hook);
        world.EndCreation();
        return r;
    }
};

} // namespace

TEST_F(RopeTest, HangsItsLengthBelowTheAttachmentAndFollowsIt) {
    anchor->SetPosition({0, 5, 0});
    Rope* rope = MakeRope(2.0f, false);
    EXPECT_NEAR(rope->RestLength(), 2.0f, 1e-5f);
    world.StepSeconds(6.0f);
    Vector3 tip = rope->Points().back();
    EXPECT_NEAR(tip.y, 3.0f, 0.05f);
    EXPECT_NEAR(tip.x, 0.0f, 1e-3f);

    Tweens::Move(anchor, {1, 5, 0}, 1.0f);
    // One second of movement, then seven for the swing to die down.
    world.StepSeconds(8.0f);
    EXPECT_NEAR(rope->Points().front().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rope->Points().back().x, 1.0f, 0.05f);
}

TEST_F(RopeTest, CursorGrowsAndShrinksTheRope) {
    anchor->SetPosition({0, 5, 0});
    Rope* rope = MakeRope(1.0f, false);
    auto* cursor = rope->GetGameObject()->AddComponent<RopeCursor>();
    size_t points = rope->Points().size();
    cursor->ChangeLength(3.0f);
    EXPECT_NEAR(rope->RestLength(), 3.0f, 1e-4f);
    EXPECT_GT(rope->Points().size(), points + 5); // made of more segments, not longer ones
    world.StepSeconds(8.0f);
    EXPECT_NEAR(rope->Points().back().y, 2.0f, 0.1f);

    for (int i = 0; i < 100; ++i)
        cursor->ChangeLength(rope->RestLength() - 0.02f); // step by step, as wired calls do
    // One hundred steps of 0.02 take 2.0 off the 3.0; the tolerance leaves room for rounding that
    // adds up over the calls.
    EXPECT_NEAR(rope->RestLength(), 1.0f, 1e-3f);
    // A negative length is held at a small positive minimum, and the rope keeps at least the two
    // points of one segment.
    cursor->ChangeLength(-4.0f);
    EXPECT_NEAR(rope->RestLength(), 0.01f, 1e-4f);
    EXPECT_GE(rope->Points().size(), 2u);

    // A wild length is kept, on a bounded number of points.
    cursor->ChangeLength(1e6f);
    EXPECT_NEAR(rope->RestLength(), 1e6f, 1.0f);
    EXPECT_LE(rope->Points().size(), 2001u);
}

TEST_F(RopeTest, TearsWhenStretchedOnlyWithTearingOnAndAtTheTearRate) {
    anchor->SetPosition({0, 0, 0});
    hook->SetPosition({2, 0, 0});
    Rope* rope = MakeRope(2.0f, true);
    int tears = 0;
    rope->onTear.AddListener([&] { ++tears; });
    hook->SetPosition({4.5f, 0, 0}); // over twice the rest length
    // The stretch is 4.5 / 2.0 = 2.25, yet tearing is still off, so the rope has to stay in one
    // piece.
    world.StepFrames(5);
    EXPECT_EQ(rope->TornCount(), 0);
    EXPECT_EQ(rope->Lines().size(), 1u);

    auto* line = rope->GetGameObject()->AddComponent<LineRenderer>();
    rope->SetTearing(true, 1, 2.0f);
    // One frame is one simulation step here, so a limit of one tear per step gives a single tear.
    world.StepFrames(1);
    // Drawn as lines: the first piece on the rope's own line, the next on a child line.
    EXPECT_EQ(line->GetPositionCount(), int(rope->Lines()[0].size()));
    ASSERT_EQ(rope->GetTransform()->GetChildCount(), 1);
    EXPECT_EQ(
        rope->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<LineRenderer>()->GetPositionCount(),
        int(rope->Lines()[1].size()));
    EXPECT_EQ(rope->TornCount(), 1);
    EXPECT_EQ(tears, 1);
    auto lines = rope->Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Both ends stay on their attachments after the tear: 0 at the anchor, 4.5 at the hook.
    EXPECT_NEAR(lines.front().front().x, 0.0f, 1e-5f);
    EXPECT_NEAR(lines.back().back().x, 4.5f, 1e-5f);
    for (int step = 2; step <= 10; ++step) {
        world.StepFrames(1);
        EXPECT_LE(rope->TornCount(), step); // one more per step at most, while still overstretched
        // A tear turns one piece into two, so there is one piece more than there are tears.
        EXPECT_EQ(rope->Lines().size(), size_t(rope->TornCount()) + 1);
    }
}
