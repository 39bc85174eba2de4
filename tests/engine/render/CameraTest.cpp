#include <cmath>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

constexpr float kTan30 = 0.57735027f;

struct CameraFixture : ::testing::Test {
    test::TestWorld world;
    Camera* cam = nullptr;
    void SetUp() override {
        Screen::SetSize(540, 960);
        cam = GameObject::Create("Cam")->AddComponent<Camera>();
    }
    void TearDown() override { Screen::SetSize(540, 960); }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST_F(CameraFixture, WorldToScreenPointMapsTheFrustumOntoThePixels) {
    const float aspect = 540.0f / 960.0f;
    struct Case {
        Vector3 camPos, camEuler, world, screen;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {270, 480, 10}},
        {{0, 0, 0}, {0, 0, 0}, {0, 10 * kTan30, 10}, {270, 960, 10}},
        {{0, 0, 0}, {0, 0, 0}, {10 * kTan30 * aspect, 0, 10}, {540, 480, 10}},
        {{0, 0, 0}, {0, 0, 0}, {-5 * kTan30 * aspect, -5 * kTan30, 5}, {0, 0, 5}},
        // Turned to look along +x from (0, 0, -10): x is now depth and -z is to the right.
        {{0, 0, -10}, {0, 90, 0}, {10, 0, -10}, {270, 480, 10}},
        {{0, 0, -10}, {0, 90, 0}, {10, 0, -10 - 10 * kTan30 * aspect}, {540, 480, 10}},
        // Moved up and tilted down 90 degrees: looking at the floor.
        {{0, 20, 0}, {90, 0, 0}, {0, 0, 0}, {270, 480, 20}},
    };
    for (const Case& c : cases) {
        cam->GetTransform()->SetPosition(c.camPos);
        cam->GetTransform()->SetEulerAngles(c.camEuler);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.05f);
    }
}

TEST_F(CameraFixture, ScreenRaysAndWorldPointsInvertWorldToScreen) {
    cam->GetTransform()->SetPosition({3, -2, 7});
    cam->GetTransform()->SetEulerAngles({20, 130, 10});
    cam->fieldOfView = 45;
    for (Vector3 screen :
         {Vector3{0, 0, 4}, Vector3{270, 480, 12}, Vector3{539, 17, 30}, Vector3{100, 900, 0.5f}}) {
        Ray ray = cam->ScreenPointToRay(screen);
        // The ray starts on the near plane and passes through the screen point at every depth.
        EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-3f);
        Vector3 far = cam->WorldToScreenPoint(ray.GetPoint(50));
        EXPECT_NEAR(far.x, screen.x, 0.05f);
        EXPECT_NEAR(far.y, screen.y, 0.05f);
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen, 0.05f);
    }
}

TEST_F(CameraFixture, TargetTextureAndViewportRectSetThePixelSpace) {
    RenderTexture target(200, 100, 16);
    cam->targetTexture = &target;
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    EXPECT_EQ(cam->WorldToScreenPoint({0, 0, 5}), Vector3(100, 50, 5));
    cam->targetTexture = nullptr;
    cam->rect = Rect{0.5f, 0, 0.5f, 0.5f};
    EXPECT_EQ(cam->PixelRect(), (Rect{270, 0, 270, 480}));
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {405, 240, 5});
    ExpectNear(cam->WorldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5});
}

TEST_F(CameraFixture, ObliqueProjectionMovesTheNearPlaneOntoTheClipPlane) {
    cam->GetTransform()->SetPosition({1, 2, -3});
    cam->GetTransform()->SetEulerAngles({0, 30, 0});
    // A plane 4 units ahead facing the camera, tilted a little, in world space...
    Vector3 n = glm::normalize(Vector3(0.2f, 0.1f, -1.0f));
    Vector3 onPlane = cam->GetTransform()->TransformPoint({0, 0, 4});
    Vector3 visibleNormal = -cam->GetTransform()->TransformDirection(n);
    Vector4 worldPlane(visibleNormal, -glm::dot(visibleNormal, onPlane));
    // ...into camera space with the inverse transpose of the world-to-camera matrix.
    Vector4 camPlane = glm::transpose(glm::inverse(cam->WorldToCameraMatrix())) * worldPlane;

    Vector3 before = cam->WorldToScreenPoint(onPlane + Vector3(0.3f, 0.2f, 0));
    cam->SetProjectionMatrix(cam->CalculateObliqueMatrix(camPlane));
    Matrix4x4 vp = cam->GetProjectionMatrix() * cam->WorldToCameraMatrix();
    auto ndcZ = [&](Vector3 p) {
        Vector4 c = vp * Vector4(p, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(ndcZ(onPlane), -1.0f, 1e-3f);                               // on the plane: at the near plane
    EXPECT_LT(ndcZ(cam->GetTransform()->TransformPoint({0, 0, 2})), -1.0f); // before it: clipped
    float beyond = ndcZ(cam->GetTransform()->TransformPoint({0, 0, 20}));
    EXPECT_GT(beyond, -1.0f);
    EXPECT_LT(beyond, 1.0f);
    // Only depth changes: points stay where they were on the screen.
    Vector3 after = cam->WorldToScreenPoint(onPlane + Vector3(0.3f, 0.2f, 0));
    EXPECT_NEAR(after.x, before.x, 1e-2f);
    EXPECT_NEAR(after.y, before.y, 1e-2f);

    cam->ResetProjectionMatrix();
    EXPECT_FALSE(cam->HasCustomProjection());
    vp = cam->GetProjectionMatrix() * cam->WorldToCameraMatrix();
    EXPECT_NEAR(ndcZ(cam->GetTransform()->TransformPoint({0, 0, cam->nearClipPlane})), -1.0f, 1e-3f);
}
