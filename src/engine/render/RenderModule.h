#pragma once
// RenderModule: the forward renderer, a world module that draws in the render
// phase. Each frame it draws every enabled camera, lowest depth first (each
// camera's OnPreRender first), then the interface of every IUiDrawSource
// module on top of the screen. Without GL (headless) it still runs the hooks
// and culls the renderers whose visibility is asked for, so visibility and
// portals behave the same; it draws nothing and culls nothing else.
//
// Renderers, cameras and lights find the module of their world when enabled;
// a module added later picks up those already enabled.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/WorldModule.h"
#include "engine/render/UiDrawList.h"

namespace eng {

class World;
class Renderer;
class Camera;
class Light;
class GlDevice;

// What the last frame drew (benchmarks, tests).
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0; // renderers outside a camera's view or layers (headless: of those watched)
    int uiQuads = 0;
};

class RenderModule : public WorldModule {
public:
    // With drawWithGl a GL 3.3 core context must be current (the window's) and stay so.
    explicit RenderModule(World& world, bool drawWithGl = false);
    ~RenderModule() override;

    // Scene-wide light that reaches every lit surface.
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

    // Frame
    void OnRender() override;
    void OnShutdown() override;
    // Draws one camera now (Camera::Render).
    void RenderCamera(Camera& camera);
    bool DrawsWithGl() const { return _device != nullptr; }
    const RenderStats& Stats() const { return _stats; }

    // Screen
    // The screen's pixels as last drawn (rows bottom to top); false without GL.
    bool ReadScreen(CpuImage& out);

    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    // Enabled cameras in drawing order (depth, then enabling order).
    std::vector<Camera*> CamerasInDrawOrder() const;

private:
    friend class Renderer;
    friend class Camera;
    friend class Light;
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void DrawInterface();
    // Headless: culls the renderer from now on, and at once against the views of the last frames.
    void Watch(Renderer* r);

    // What a camera saw in a frame (headless), for a renderer first asked about after it was culled.
    struct View {
        int64_t frame;
        std::array<Vector4, 6> planes;
        int cullingMask;
    };

    World& _world;
    std::unique_ptr<GlDevice> _device;
    std::vector<Renderer*> _renderers;
    std::vector<Renderer*> _watched; // headless: the renderers culled each frame
    std::vector<View> _views;        // headless: this frame's and the last frame's cameras
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    uint64_t _enableCounter = 0;
    RenderStats _stats;
    UiDrawList _uiList;
};

} // namespace eng
