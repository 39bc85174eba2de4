// A frame of a furnished room at phone resolution: 200 lit primitives and a
// full-screen interface of a few hundred quads, drawn at 1080x1920 in an
// offscreen window (Mesa llvmpipe on the build machines). The frame is
// finished (glFinish) inside the timing, so GPU work counts.

#include <benchmark/benchmark.h>
#include <chrono>

#include <chrono>
#include <epoxy/gl.h>
#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CreatePrimitive.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "support/LitRoom.h"
#include "support/OffscreenWindow.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

constexpr double kBudgetMs = 16.7;

// A screen of windows, buttons and text: a full-screen backdrop, panels with
// frames, and rows of glyph quads from an atlas.
class SyntheticInterface : public WorldModule, public IUiDrawSource {
public:
    SyntheticInterface()
        : WorldModule(ModuleRank::Ui) {
        auto atlas = std::make_shared<CpuImage>();
        atlas->width = atlas->height = 256;
        atlas->rgba.resize(256 * 256 * 4);
        for (size_t i = 0; i < atlas->rgba.size(); i += 4) {
            atlas->rgba[i] = atlas->rgba[i + 1] = atlas->rgba[i + 2] = 255;
            atlas->rgba[i + 3] = uint8_t((i / 4) % 7 == 0 ? 0 : 255);
        }
        _atlas = atlas;
    }
    void BuildDrawList(UiDrawList& out, int w, int h) override {
        out.quads.push_back(Quad(0, 0, float(w), float(h), Color(0, 0, 0, 0.35f), nullptr));
        for (int panel = 0; panel < 6; ++panel) {
            float y = 120.0f + float(panel) * 290.0f;
            out.quads.push_back(Quad(60, y, float(w) - 60, y + 250, Color(0.2f, 0.3f, 0.6f, 0.9f), nullptr));
            for (int b = 0; b < 3; ++b) {
                float x = 100.0f + float(b) * 310.0f;
                out.quads.push_back(Quad(x, y + 30, x + 260, y + 130, Color(0.9f, 0.6f, 0.1f, 1), nullptr));
                // A label of 14 glyphs on each button.
                for (int g = 0; g < 14; ++g) {
                    UiQuad q = Quad(x + 12 + float(g) * 17, y + 60, x + 28 + float(g) * 17, y + 100,
                                    Color::White(), _atlas);
                    q.uvMin = {float(g) / 16.0f, 0.5f};
                    q.uvMax = {float(g + 1) / 16.0f, 0.75f};
                    out.quads.push_back(q);
                }
            }
        }
    }
    static UiQuad Quad(float x0, float y0, float x1, float y1, Color c, std::shared_ptr<const CpuImage> tex) {
        UiQuad q;
        q.corners[0] = {x0, y0};
        q.corners[1] = {x1, y0};
        q.corners[2] = {x1, y1};
        q.corners[3] = {x0, y1};
        q.color = c;
        q.texture = std::move(tex);
        return q;
    }

private:
    std::shared_ptr<const CpuImage> _atlas;
};

void BM_RenderRoom(benchmark::State& state) {
    std::string error;
    auto window = test::OpenOffscreenWindow(&error, 1080, 1920);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        test::TestWorld world;
        auto* renderer = world.AddModule<RenderModule>(world, true);
        world.AddModule<SyntheticInterface>();
        auto materials = test::BuildLitRoom();
        auto frame = [&] {
            world.Step(1.0f / 60.0f);
            window->Present();
            glFinish();
        };
        frame(); // uploads
        auto begin = std::chrono::steady_clock::now();
        for (auto _ : state)
            frame();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.counters["draw_calls"] = renderer->Stats().drawCalls;
        state.counters["ui_quads"] = renderer->Stats().uiQuads;
        // Milliseconds per frame over the 16.7 ms budget of a 60 Hz frame.
        state.counters["budget_ratio"] = seconds * 1000.0 / double(state.iterations()) / kBudgetMs;
    }
    state.SetLabel("200 lit primitives + full-screen interface at 1080x1920; goal <= 16.7 ms (ratio <= 1)");
}
BENCHMARK(BM_RenderRoom)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
