// The portal room drawn at phone resolution, 1080x1920, in an offscreen window
// (Mesa llvmpipe on the build machines), from its standpoint with the level
// camera of the Game scene, each frame finished (glFinish) inside the timing.
// Frames alternate between the room as shipped and the same room with its
// first blue portal switched off (shrunk to nothing), each timed on its own,
// so both are measured under the same conditions:
//   view_share:  the extra cost of that portal's view (3 nested views) over the
//                frame without it, as a share of a 16.67 ms frame; goal <= 0.15
//                for a surface covering about a tenth of the screen
//                (surface_screen_share);
//   frame_share: the whole frame as shipped, both views of the crate's pair
//                visible, as a share of the frame; goal <= 1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <epoxy/gl.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"
#include "game/mechanics/portal/Portal.h"
#include "game/mechanics/portal/PortalRenderer.h"
#include "game/player/CameraMoveController.h"
#include "support/OffscreenWindow.h"
#include "support/TestWorld.h"

namespace {

constexpr double FrameMs = 1000.0 / 60.0;

// The Game scene's level camera where the player stands in a room at the origin.
eng::Camera* LevelCamera() {
    eng::GameObject* cam = eng::GameObject::Create("LevelCamera");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0, 2.05f, -0.6f});
    cam->GetTransform()->SetEulerAngles({12, 0, 0});
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->fieldOfView = 53.7f; // the zoom with both hands at home
    cam->AddComponent<game::CameraMoveController>()->catchMode =
        game::CameraMoveController::CatchMode::Rotate;
    eng::GameObject* sun = eng::GameObject::Create("Light");
    sun->GetTransform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<eng::Light>()->type = eng::LightType::Directional;
    return camera;
}

void BM_PortalView(benchmark::State& state) {
    std::string error;
    auto window = eng::test::OpenOffscreenWindow(&error, 1080, 1920);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        eng::test::TestWorld world;
        world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
        auto* renderer = world.AddModule<eng::RenderModule>(world, true);
        eng::Camera* camera = LevelCamera();
        auto* prefab = world.Assets().Load<eng::Prefab>("prefabs/rooms/Room_19.json");
        if (!prefab) {
            state.SkipWithError("prefabs/rooms/Room_19.json did not load");
            return;
        }
        eng::GameObject* room = eng::Instantiate(prefab);
        auto* portal = room->GetTransform()->Find("PortalA1")->GetGameObject()->GetComponent<game::Portal>();
        eng::Transform* frame = portal->GetTransform();
        // Of its 3 nested views, those that can show on the picture are drawn.
        int views = 0;
        portal->_renderer->PortalCamera()->OnPreRender.Subscribe([&views](eng::Camera&) { ++views; });
        // One frame with the portal as shipped or shrunk to nothing (its view is left out at once).
        auto frameMs = [&](bool portalOn) {
            frame->SetLocalScale(eng::Vector3(portalOn ? 1.0f : 0.0f));
            const auto start = std::chrono::steady_clock::now();
            world.Step(1.0f / 60.0f);
            window->Present();
            glFinish();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        };
        for (int i = 0; i < 10; ++i) // uploads, and the level camera settling
            frameMs(true);
        double onMs = 0, offMs = 0;
        views = 0;
        for (auto _ : state) {
            onMs += frameMs(true);
            offMs += frameMs(false);
        }
        frame->SetLocalScale(eng::Vector3(1.0f));
        const double n = double(state.iterations());
        const eng::Rect footprint = portal->_renderer->Footprint(*camera);
        state.counters["frame_ms"] = onMs / n;
        state.counters["frame_share"] = onMs / n / FrameMs;
        state.counters["view_share"] = (onMs - offMs) / n / FrameMs;
        state.counters["surface_screen_share"] =
            footprint.width * footprint.height / (float(eng::Screen::Width()) * float(eng::Screen::Height()));
        state.counters["draw_calls"] = renderer->Stats().drawCalls;
        state.counters["views_per_frame"] = views / n;
    }
    state.SetLabel("Room_19 at 1080x1920: one portal's view goal share <= 0.15, the whole frame <= 1");
}
BENCHMARK(BM_PortalView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

} // namespace

BENCHMARK_MAIN();
