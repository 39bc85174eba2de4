/*
 * Steps a small world frame by frame and checks which cameras the render module draws, in what
 * order, and which mesh renderers count as visible afterwards. Cameras made through the fixture
 * write their name to a shared list from a pre-render hook, so that list is the record of what was
 * drawn. Visibility is read after a step, since it comes from past drawing and not from current
 * positions.
 */
#include <gtest/gtest.h>
#include <stdexcept>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CreatePrimitive.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

struct Headless : ::testing::Test {
    test::TestWorld world;
    RenderModule* module = world.AddModule<RenderModule>(world);
    std::vector<std::string> order;

    // The hook captures the name by value because it runs long after this call has returned; the
    // list is reached through the fixture.
    Camera* MakeCamera(const std::string& name, float depth) {
        auto* c = GameObject::Create(name)->AddComponent<Camera>();
        c->depth = depth;
        c->OnPreRender.Subscribe([this, name](Camera&) { order.push_back(name); });
        return c;
    }
};

} // namespace

TEST_F(Headless, CamerasDrawInDepthOrderWithTheirHooksFirst) {
    MakeCamera("late", 2);
    MakeCamera("first", -1);
    // A depth of -5 would put this camera ahead of the others, so a missing enabled check would
    // show as the first entry.
    Camera* off = MakeCamera("off", -5);
    MakeCamera("mid", 0);
    MakeCamera("mid2", 0); // same depth: enabling order
    off->SetEnabled(false);
    world.StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "mid", "mid2", "late"}));

    // A disabled camera draws when asked, with its hook.
    order.clear();
    off->Render();
    EXPECT_EQ(order, (std::vector<std::string>{"off"}));
}

TEST_F(Headless, HooksMayDrawOtherCamerasButNotTheirOwnAndAThrowStopsOnlyItsCamera) {
    Camera* portal = MakeCamera("portal", 0);
    portal->SetEnabled(false);
    Camera* main = MakeCamera("main", 0);
    // The recording hook from MakeCamera was subscribed first, so main enters the list before
    // portal, which is disabled and draws only through this call.
    main->OnPreRender.Subscribe([&](Camera&) { portal->Render(); });
    Camera* selfish = MakeCamera("selfish", 1);
    // The nested call is refused with an error and records nothing, which is why selfish appears
    // once.
    selfish->OnPreRender.Subscribe([&](Camera& c) { c.Render(); });
    Camera* broken = MakeCamera("broken", 2);
    broken->OnPreRender.Subscribe([](Camera&) { throw std::runtime_error("hook failed"); });
    MakeCamera("after", 3);
    world.StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"main", "portal", "selfish", "broken", "after"}));
    EXPECT_TRUE(world.log.Has(LogLevel::Exception, "hook failed"));
    EXPECT_TRUE(
        world.log.Has(LogLevel::Error, "Camera selfish cannot draw itself from its own render hooks"));
}

TEST_F(Headless, VisibilityFollowsViewAndCullingMask) {
    Camera* cam = MakeCamera("cam", 0);
    cam->GetGameObject()->SetTag("MainCamera");
    auto* ahead = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    ahead->GetTransform()->SetPosition({0, 0, 10});
    auto* behind = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    behind->GetTransform()->SetPosition({0, 0, -10});
    auto* hiddenLayer = CreatePrimitive(PrimitiveType::Sphere)->GetComponent<MeshRenderer>();
    hiddenLayer->GetTransform()->SetPosition({0, 0, 10});
    hiddenLayer->GetGameObject()->SetLayer(5);
    // Only its edge reaches into the view.
    auto* edge = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    // Half the view's height at distance 10 is 10 * 0.57735 = 5.77, and times 540/960 that gives a
    // half width of 3.25. The centre at 3.70 is therefore outside, and a test on centres alone
    // would drop this cube.
    edge->GetTransform()->SetPosition({10 * 0.57735f * 540.0f / 960.0f + 0.45f, 0, 10});
    // Clears bit 5 only. The sphere stands where the cube ahead does, so its layer alone hides it.
    cam->cullingMask = ~(1 << 5);

    EXPECT_FALSE(ahead->IsVisible()); // nothing drawn yet
    world.StepFrames(1);
    EXPECT_EQ(Camera::Main(), cam);
    EXPECT_TRUE(ahead->IsVisible());
    EXPECT_TRUE(edge->IsVisible());
    EXPECT_FALSE(behind->IsVisible());
    EXPECT_FALSE(hiddenLayer->IsVisible());

    // Out of view from now on: still counted for the frame after it was last drawn, then not.
    ahead->GetTransform()->SetPosition({0, 0, -10});
    world.StepFrames(1);
    EXPECT_TRUE(ahead->IsVisible());
    world.StepFrames(1);
    EXPECT_FALSE(ahead->IsVisible());
    EXPECT_EQ(module->Stats().cameras, 1);
}

TEST(RenderModuleLate, PicksUpWhatWasEnabledBeforeIt) {
    test::TestWorld world;
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    auto* cube = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    cube->GetTransform()->SetPosition({0, 0, 5});
    auto* module = world.AddModule<RenderModule>(world);
    world.StepFrames(1);
    EXPECT_EQ(module->Cameras(), std::vector<Camera*>{cam});
    EXPECT_TRUE(cube->IsVisible());
    cube->GetGameObject()->SetActive(false);
    // Two frames, because a renderer still counts as visible for the frame after its last drawing.
    world.StepFrames(2);
    EXPECT_FALSE(cube->IsVisible());
}

TEST_F(Headless, AScissorLimitsWhatIsDrawnAndCulledToItsPixels) {
    Camera* cam = MakeCamera("cam", 0);
    auto* left = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    left->GetTransform()->SetPosition({-1.2f, 0, 10});
    auto* right = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    right->GetTransform()->SetPosition({1.2f, 0, 10});
    // Both cubes lie inside the full view, so only the cut at half the screen width can tell them
    // apart.
    cam->scissorRect = {0, 0, float(Screen::Width()) / 2, float(Screen::Height())};
    EXPECT_EQ(cam->DrawRect(), cam->scissorRect);
    world.StepFrames(1);
    EXPECT_TRUE(left->IsVisible());
    EXPECT_FALSE(right->IsVisible());

    // Beyond the viewport: nothing is drawn at all.
    cam->scissorRect = {float(Screen::Width()) + 10, 0, 50, 50};
    EXPECT_EQ(cam->DrawRect().width, 0.0f);
    world.StepFrames(3);
    EXPECT_FALSE(left->IsVisible());
}
