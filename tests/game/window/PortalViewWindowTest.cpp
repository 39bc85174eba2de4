// A portal drawn in a real window (SDL's offscreen driver unless another is
// chosen): its surface shows what lies beyond the partner portal, and not
// what stands between the view's camera and the partner.

#include <gtest/gtest.h>

#include <array>

#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderModule.h"
#include "engine/runner/WindowedRunner.h"
#include "game/mechanics/PortalRig.h"
#include "game/player/CameraMoveController.h"
#include "support/OffscreenWindow.h"
#include "support/TestWorld.h"

#ifdef __SANITIZE_ADDRESS__
// The GL driver's threads can crash the leak checker's thread tracer at exit.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

namespace {

using namespace portaltest;

eng::MeshRenderer* Block(eng::Material& material, Vector3 at, Vector3 size) {
    GameObject* go = eng::CreatePrimitive(eng::PrimitiveType::Cube);
    go->GetTransform()->SetPosition(at);
    go->GetTransform()->SetLocalScale(size);
    auto* r = go->GetComponent<eng::MeshRenderer>();
    r->SetSharedMaterial(&material);
    return r;
}

TEST(PortalViewWindow, TheSurfaceShowsWhatLiesBeyondThePartnerNotWhatStandsBeforeIt) {
    std::string error;
    auto window = eng::test::OpenOffscreenWindow(&error);
    ASSERT_NE(window, nullptr) << error;
    eng::CpuImage shot;
    {
        eng::test::TestWorld world;
        world.AddModule<eng::RenderModule>(world, true);
        GameObject* level = GameObject::Create("LevelCamera");
        level->SetTag("MainCamera");
        level->GetTransform()->SetPosition({0, 0, -3});
        auto* main = level->AddComponent<eng::Camera>();
        main->backgroundColor = eng::Color(0.1f, 0.1f, 0.1f, 1);
        level->AddComponent<game::CameraMoveController>()->catchMode =
            game::CameraMoveController::CatchMode::Rotate;
        // A at the origin before the camera; B far off to the side, out of its view.
        PortalPairRig pair;
        pair.Build({"A", {0, 0, 0}, 0, {}}, {"B", {20, 0, 0}, 0, {}});
        // The view through A is taken from behind B looking out of it: a green wall lies beyond B, a red
        // block between that camera and B.
        eng::Material green("Unlit/Color", "Green"), red("Unlit/Color", "Red");
        green.SetColor(eng::Color::Green());
        red.SetColor(eng::Color::Red());
        Block(green, {20, 0, -4}, {4, 4, 0.1f});
        Block(red, {20, 0, 1.5f}, {0.6f, 0.6f, 0.6f});

        eng::Application::targetFrameRate = 0;
        const std::string path = ::testing::TempDir() + "/portal_view_window_test.png";
        eng::RunLimits limits;
        limits.maxFrames = 3;
        eng::WindowedRunResult run = eng::WindowedRunner::Run(world, *window, limits, path);
        ASSERT_EQ(run.screenshotError, "");
        ASSERT_TRUE(eng::ImageFile::Read(path, shot, &error)) << error;

        // Every pixel well inside the surface's footprint is the green wall.
        const eng::Rect footprint = pair.a->_renderer->Footprint(*main);
        ASSERT_GT(footprint.width, 20.0f);
        int green_ = 0, red_ = 0, total = 0;
        for (int y = int(footprint.y) + 8; y < int(footprint.yMax()) - 8; y += 4)
            for (int x = int(footprint.x) + 8; x < int(footprint.xMax()) - 8; x += 4) {
                const uint8_t* p = &shot.rgba[(size_t(y) * size_t(shot.width) + size_t(x)) * 4];
                green_ += p[1] > 200 && p[0] < 60;
                red_ += p[0] > 200 && p[1] < 60;
                ++total;
            }
        EXPECT_GT(total, 50);
        EXPECT_EQ(green_, total);
        EXPECT_EQ(red_, 0);
    }
    window.reset();
}

} // namespace
