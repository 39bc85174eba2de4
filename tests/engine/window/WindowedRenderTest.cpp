// Draws a small scene in a real window (SDL's offscreen driver unless another
// is chosen), takes a screenshot and checks the pixels where things should be.

#include <array>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CreatePrimitive.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/runner/WindowedRunner.h"
#include "support/OffscreenWindow.h"
#include "support/TestWorld.h"

using namespace eng;

#ifdef __SANITIZE_ADDRESS__
// The GL driver's threads can crash the leak checker's thread tracer at exit, depending on the
// build's memory layout; the headless test programs keep leak checking on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

namespace {

class TestInterface : public WorldModule, public IUiDrawSource {
public:
    TestInterface()
        : WorldModule(ModuleRank::Ui) {}
    std::vector<UiQuad> quads;
    void BuildDrawList(UiDrawList& out, int, int) override {
        for (const UiQuad& q : quads)
            out.quads.push_back(q);
    }
};

UiQuad Box(float x0, float y0, float x1, float y1, Color c) {
    UiQuad q;
    q.corners[0] = {x0, y0};
    q.corners[1] = {x1, y0};
    q.corners[2] = {x1, y1};
    q.corners[3] = {x0, y1};
    q.color = c;
    return q;
}

using Rgb = std::array<int, 3>;

struct Windowed : ::testing::Test {
    std::unique_ptr<Window> window;
    std::unique_ptr<test::TestWorld> world;
    RenderModule* renderer = nullptr;
    Camera* cam = nullptr;
    CpuImage shot;

    void SetUp() override {
        std::string error;
        window = test::OpenOffscreenWindow(&error);
        ASSERT_NE(window, nullptr) << error;
        world = std::make_unique<test::TestWorld>();
        renderer = world->AddModule<RenderModule>(*world, true);
        cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->GetGameObject()->SetTag("MainCamera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        cam->backgroundColor = Color(0.1f, 0.1f, 0.1f, 1);
    }
    void TearDown() override {
        world.reset(); // the renderer lets go of the GL context before the window closes
        window.reset();
    }

    // Two frames through the windowed runner, then the screenshot read back.
    void Shoot() {
        Application::targetFrameRate = 0;
        // One file per test and process: ctest runs this fixture's tests side by side.
        std::string path = ::testing::TempDir() + "/windowed_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(getpid()) + ".png";
        RunLimits limits;
        limits.maxFrames = 2;
        WindowedRunResult run = WindowedRunner::Run(*world, *window, limits, path);
        ASSERT_EQ(run.screenshotError, "");
        EXPECT_EQ(run.frames, 2);
        std::string error;
        ASSERT_TRUE(ImageFile::Read(path, shot, &error)) << error;
        ASSERT_EQ(shot.width, 540);
        ASSERT_EQ(shot.height, 960);
    }
    Rgb At(float x, float y) const {
        int ix = int(x), iy = int(y);
        const uint8_t* p = &shot.rgba[(size_t(iy) * size_t(shot.width) + size_t(ix)) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb AtWorld(Vector3 p) const {
        Vector3 s = cam->WorldToScreenPoint(p);
        return At(s.x, s.y);
    }
};

void ExpectColor(Rgb got, Rgb want, const char* what, int tolerance = 12) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[size_t(i)], want[size_t(i)], tolerance)
            << what << ": got (" << got[0] << ", " << got[1] << ", " << got[2] << ")";
}

} // namespace

TEST_F(Windowed, LitCubeLineAndInterfaceLandWhereTheyShould) {
    // A red cube turned 45 degrees shows two faces; the light comes from the front left.
    auto* cube = CreatePrimitive(PrimitiveType::Cube);
    cube->GetTransform()->SetPosition({-1.5f, 2, 0});
    cube->GetTransform()->SetEulerAngles({0, 45, 0});
    Material red("Standard", "Red");
    red.SetColor(Color::Red());
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(&red);
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    light->GetTransform()->SetForward({0.6f, 0, 0.8f});

    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, -2, 0}, {2, -2, 0}});
    line->startWidth = line->endWidth = 0.3f;
    line->startColor = line->endColor = Color::Green();

    // Particles that stay where they are born, drawn as camera-facing squares.
    GameObject* sparks = GameObject::Create("Sparks");
    sparks->GetTransform()->SetPosition({1.5f, 2, 0});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->startSpeed = 0.0f;
    ps->shapeRadius = 0.0f;
    ps->rateOverTime = 0.0f;
    ps->startSize = 1.0f;
    ps->startColor = Color(1, 0.5f, 0, 1);
    sparks->AddComponent<ParticleSystemRenderer>();
    ps->Emit(3);

    auto* ui = world->AddModule<TestInterface>();
    ui->quads.push_back(Box(20, 20, 120, 120, Color::Blue()));
    UiQuad clipped = Box(400, 20, 520, 120, Color::Yellow());
    clipped.clip = true;
    clipped.clipRect = Rect{400, 0, 60, 960};
    ui->quads.push_back(clipped);
    // A mask written only into the stencil, then a magenta panel shown only inside it. The mask's
    // see-through half (alpha 0) does not count as mask.
    auto halfClear = std::make_shared<CpuImage>();
    halfClear->width = 2;
    halfClear->height = 1;
    halfClear->rgba = {255, 255, 255, 255, 255, 255, 255, 0};
    UiQuad mask = Box(200, 20, 260, 120, Color::White());
    mask.texture = halfClear;
    mask.stencil = StencilOp::Write;
    mask.stencilRef = 1;
    mask.colorWrite = false;
    ui->quads.push_back(mask);
    UiQuad masked = Box(150, 20, 350, 120, Color(1, 0, 1, 1));
    masked.stencil = StencilOp::TestEqual;
    masked.stencilRef = 1;
    ui->quads.push_back(masked);
    // A textured quad: a 2x2 image, one colour per corner.
    auto image = std::make_shared<CpuImage>();
    image->width = image->height = 2;
    image->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    UiQuad textured = Box(20, 800, 220, 940, Color::White());
    textured.texture = image;
    ui->quads.push_back(textured);
    // The same image with its uvs given per corner, turned a half turn.
    UiQuad turned = Box(300, 800, 500, 940, Color::White());
    turned.texture = image;
    turned.hasCornerUvs = true;
    turned.cornerUvs[0] = {1, 1};
    turned.cornerUvs[1] = {0, 1};
    turned.cornerUvs[2] = {0, 0};
    turned.cornerUvs[3] = {1, 0};
    ui->quads.push_back(turned);

    ASSERT_NO_FATAL_FAILURE(Shoot());

    const Vector3 centre{-1.5f, 2, 0};
    const float h = 0.5f / std::sqrt(2.0f);
    // Lit strongly on the left face (1.0 + ambient, clamped), weakly on the right (0.14 + 0.2).
    ExpectColor(AtWorld(centre + Vector3(-h, 0, -h) + Vector3(0, 0.2f, 0)), {255, 0, 0}, "left face");
    ExpectColor(AtWorld(centre + Vector3(h, 0, -h) + Vector3(0, 0.2f, 0)), {87, 0, 0}, "right face");
    ExpectColor(AtWorld({0, -2, 0}), {0, 255, 0}, "line");
    ExpectColor(AtWorld({1.5f + 0.3f, 2.3f, 0}), {255, 128, 0}, "particles");
    ExpectColor(AtWorld({1.5f + 0.7f, 2, 0}), {26, 26, 26}, "beside the particles");
    ExpectColor(AtWorld({0, -2.4f, 0}), {26, 26, 26}, "beside the line");
    ExpectColor(AtWorld({2, 3, 0}), {26, 26, 26}, "background");
    ExpectColor(At(70, 70), {0, 0, 255}, "interface quad");
    ExpectColor(At(430, 70), {255, 235, 4}, "inside the clip rect");
    ExpectColor(At(490, 70), {26, 26, 26}, "outside the clip rect");
    ExpectColor(At(205, 70), {255, 0, 255}, "inside the mask");
    ExpectColor(At(255, 70), {26, 26, 26}, "on the mask's see-through part");
    ExpectColor(At(170, 70), {26, 26, 26}, "outside the mask");
    ExpectColor(At(30, 810), {255, 0, 0}, "texture bottom left");
    ExpectColor(At(210, 930), {255, 255, 255}, "texture top right");
    ExpectColor(At(310, 810), {255, 255, 255}, "turned texture bottom left");
    ExpectColor(At(490, 930), {255, 0, 0}, "turned texture top right");
    EXPECT_EQ(renderer->Stats().cameras, 1);
}

TEST_F(Windowed, CameraDrawsIntoARenderTextureShownInTheView) {
    // Far off to the side, a second camera sees only a yellow sphere...
    auto* yellow = CreatePrimitive(PrimitiveType::Sphere);
    yellow->GetTransform()->SetPosition({100, 0, 6});
    Material unlit("Unlit/Color");
    yellow->GetComponent<MeshRenderer>()->SetSharedMaterial(&unlit);
    yellow->GetComponent<MeshRenderer>()->GetMaterial()->SetColor(Color::Yellow());
    auto* viewCam = GameObject::Create("View")->AddComponent<Camera>();
    viewCam->GetTransform()->SetPosition({100, 0, 0});
    viewCam->fieldOfView = 20;
    RenderTexture view(64, 64, 16);
    viewCam->targetTexture = &view;
    viewCam->SetEnabled(false);
    // ...drawn just before the main camera, onto a quad in front of it.
    cam->OnPreRender.Subscribe([&](Camera&) { viewCam->Render(); });
    auto* screen = CreatePrimitive(PrimitiveType::Quad);
    screen->GetTransform()->SetLocalScale({4, 4, 1});
    Material shown("Unlit/Texture");
    shown.SetMainTexture(&view);
    screen->GetComponent<MeshRenderer>()->SetSharedMaterial(&shown);
    // Objects on the quad's far side are hidden by it.
    auto* behind = CreatePrimitive(PrimitiveType::Cube);
    behind->GetTransform()->SetPosition({0, 0, 3});

    ASSERT_NO_FATAL_FAILURE(Shoot());

    ExpectColor(AtWorld({0, 0, 0}), {255, 235, 4}, "sphere seen through the texture");
    ExpectColor(AtWorld({1.8f, 1.8f, 0}), {48, 77, 120}, "the view camera's own background");
    ExpectColor(AtWorld({2.5f, 0, 0}), {26, 26, 26}, "beside the quad");
    EXPECT_TRUE(yellow->GetComponent<MeshRenderer>()->IsVisible());
    EXPECT_EQ(renderer->Stats().cameras, 2);
}
