// Camera projections (world -> screen -> ray round trips, perspective and orthographic), the viewport, the main
// camera choice and the screen size.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Splits p's offset from the origin into the part along the ray and the rest, and returns the
// length of the rest. The direction must have length 1. From the origin along +z, the point (3, 4,
// 10) has (0, 0, 10) along the ray and lies 5 away. A point behind the origin measures the same as
// one ahead, so callers check the side themselves.
float DistanceToRay(const Ray& ray, Vector3 p) {
    Vector3 along = ray.direction * Vector3::Dot(p - ray.origin, ray.direction);
    return (p - ray.origin - along).magnitude();
}

// One camera set-up per test run. The viewport is in fractions of the screen: {0.5, 0.25, 0.5,
// 0.5} on 800 x 600 starts at pixel (400, 150) and is 400 x 300 large.
struct CameraCase {
    const char* label;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    Rect viewport;
};

class CameraProjection : public ::testing::TestWithParam<CameraCase> {
protected:
    TestWorld w;
    // The screen size is static and outlives the world, so the 800 x 600 set by the test would
    // otherwise reach later tests that expect the default.
    void TearDown() override { Screen::ResetForTesting(); }
};

TEST_P(CameraProjection, WorldToScreenAndBackThroughTheRay) {
    const CameraCase& c = GetParam();
    Screen::SetSize(800, 600);
    GameObject* go = w.Create("cam");
    go->transform().SetPosition(c.position);
    go->transform().SetEulerAngles(c.euler);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = c.orthographic;
    cam->orthographicSize = 7;
    cam->rect = c.viewport;

    // Points in front of the camera, spread over its view.
    for (Vector3 local : {Vector3{0, 0, 10}, Vector3{2, -1, 5}, Vector3{-3, 2.5f, 20}, Vector3{0.5f, 0.5f, 1}}) {
        // The camera's object has no scale of its own, so local.z is also the depth that screen.z
        // must report.
        Vector3 world = go->transform().TransformPoint(local);
        Vector3 screen = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(screen.z, local.z, 1e-3f) << c.label;
        Ray ray = cam->ScreenPointToRay(Vector2{screen.x, screen.y});
        EXPECT_LT(DistanceToRay(ray, world), 1e-3f) << c.label;
        EXPECT_GT(Vector3::Dot(world - ray.origin, ray.direction), 0.0f) << c.label << ": the point is ahead";
        // The z kept from the projection tells how deep along the pixel's ray the point lies; x
        // and y alone would fit a whole line of points.
        Vector3 back = cam->ScreenToWorldPoint(screen);
        EXPECT_LT(Vector3::Distance(back, world), 1e-3f) << c.label;
        Vector3 viewport = cam->ScreenToViewportPoint(screen);
        EXPECT_LT(Vector3::Distance(cam->ViewportToScreenPoint(viewport), screen), 1e-3f) << c.label;
    }
    if (c.orthographic) {
        Ray a = cam->ScreenPointToRay(Vector2{10, 10}), b = cam->ScreenPointToRay(Vector2{700, 500});
        EXPECT_LT(Vector3::Distance(a.direction, b.direction), 1e-5f) << "orthographic rays are parallel";
    }
}

INSTANTIATE_TEST_SUITE_P(CameraCases, CameraProjection,
                         ::testing::Values(CameraCase{"perspective", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
                                           CameraCase{"perspective turned", false, {3, 10, -4}, {40, 30, 0}, {0, 0, 1, 1}},
                                           CameraCase{"perspective in half the screen", false, {1, 2, 3}, {10, -60, 5},
                                                      {0.5f, 0.25f, 0.5f, 0.5f}},
                                           CameraCase{"orthographic", true, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
                                           CameraCase{"orthographic top-down", true, {5, 20, 5}, {90, 0, 0}, {0, 0, 1, 1}}),
                         [](const auto& info) {
                             std::string name = info.param.label;
                             // Test names may hold only letters, digits and underscores, so
                             // "orthographic top-down" becomes "orthographic_top_down". The cast
                             // is needed because isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(CameraScreen, AxesAndDefaultsMatchTouchCoordinates) {
    TestWorld w;
    auto* cam = w.Create("cam")->AddComponent<Camera>();
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 1080, 1920)) << "portrait by default";
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_NEAR(centre.y, 960, 1e-3f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 540) << "+x is to the right";
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 960) << "+y is up the screen";
    // The top edge of a 60 degree view at distance 10 is tan(30) * 10 above the axis.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, std::tan(30 * Mathf::Deg2Rad) * 10, 10}).y, 1920, 0.05f);

    // The camera already exists here, so its pixel rectangle and aspect must follow a later change
    // of screen size.
    Screen::SetSize(1920, 1080);
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 1920, 1080));
    EXPECT_NEAR(cam->aspect(), 1920.0f / 1080.0f, 1e-5f);
    EXPECT_THROW(Screen::SetSize(0, 100), EngineError);
    Screen::ResetForTesting();
}

TEST(CameraMain, TaggedEnabledCameraFirstElseFirstEnabled) {
    TestWorld w;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* plain = w.Create("plain")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), plain);
    GameObject* taggedObject = w.Create("tagged");
    taggedObject->tag = "MainCamera";
    auto* tagged = taggedObject->AddComponent<Camera>();
    // The tagged camera was created second and still wins over the plain one, so the tag outranks
    // creation order.
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
    // The camera component itself stays enabled; its inactive object is enough to rule it out.
    plain->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
