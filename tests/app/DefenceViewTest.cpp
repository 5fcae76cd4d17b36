// The tower-defence maps turn their camera with the screen: on a landscape screen the shipped maps are seen from
// their west side, lower, the camera rig taking that view as its own (its look point where the new view meets the
// floor, pans keeping the view's angle), and turning back to portrait gives the portrait view back.
#include <gtest/gtest.h>

#include <cmath>

#include "menus/MenuTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "towerdefense/input/CameraRig.h"

namespace {

using engine::Vector3;

// Where the camera's line of sight meets the floor (y 0).
Vector3 SightOnTheFloor(const engine::Camera& camera) {
    const Vector3 origin = camera.transform().position(), forward = camera.transform().forward();
    return origin + forward * (-origin.y / forward.y);
}

class DefenceView : public ::testing::TestWithParam<std::string> {};

TEST_P(DefenceView, TurnsWithTheScreenAndTheRigFollows) {
    struct ScreenBack {
        ~ScreenBack() { engine::Screen::ResetForTesting(); }
    } screenBack;
    menus_testing::MenuSession s(GetParam(), 960, 540);
    s.Step(2);
    engine::Camera* camera = engine::Camera::main();
    auto* rig = s.Find<TowerDefense::Input::CameraRig>("td-hud");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(rig, nullptr);

    struct Turn {
        const char* label;
        int width, height;
        float yaw;  // of the camera, degrees
        bool seesTheHorizon;
    };
    const Turn turns[] = {{"landscape, as started", 960, 540, 90, true},
                          {"turned to portrait", 540, 960, 0, false},
                          {"turned back to landscape", 960, 540, 90, true}};
    for (const Turn& t : turns) {
        engine::Screen::SetSize(t.width, t.height);
        s.Step(2);
        const Vector3 angles = camera->transform().eulerAngles();
        EXPECT_NEAR(std::fmod(angles.y + 360.0f, 360.0f), t.yaw, 0.5f) << t.label;
        // The top edge of the view lies above the horizon exactly when the sky shows.
        const float topEdge = angles.x - camera->fieldOfView / 2;
        EXPECT_EQ(topEdge < 0, t.seesTheHorizon) << t.label << ": pitch " << angles.x << ", view " << camera->fieldOfView;
        const Vector3 look = rig->lookPosition(), sight = SightOnTheFloor(*camera);
        EXPECT_LT((look - sight).magnitude(), 0.05f) << t.label << ": the rig looks at " << look.x << ", " << look.z
                                                     << " but the camera at " << sight.x << ", " << sight.z;
        // A pan moves the view along the floor and keeps its angle.
        rig->PanCamera(Vector3{1, 0, 1});
        EXPECT_NEAR(std::fmod(camera->transform().eulerAngles().y + 360.0f, 360.0f), t.yaw, 0.5f) << t.label;
        EXPECT_LT((SightOnTheFloor(*camera) - rig->lookPosition()).magnitude(), 0.05f) << t.label;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, DefenceView, ::testing::Values("Defence1", "Defence2", "Defence3"),
                         [](const auto& info) { return info.param; });

}  // namespace
