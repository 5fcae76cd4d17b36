// The level camera's drag-to-look: the look sensitivity of the options page sets the turn per pixel, for the
// mouse and for a finger; drags that begin on a widget (the touch controls) leave the view alone; the view
// eases back behind the dragon once the finger lifts; a landscape screen takes the landscape place and aim.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/prefs/PreferenceKeys.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "story/CameraFollow.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct CameraLook : ::testing::Test {
    TestWorld w;
    CameraFollow* camera = nullptr;
    Transform* dragon = nullptr;

    void SetUp() override {
        Preferences::UseMemory();
        Screen::SetSize(1080, 1920);
    }
    // A camera following a dragon heading along +z, made after the sensitivity is stored (it is read at start).
    void Build() {
        dragon = &w.Create("dragon")->transform();
        camera = w.Create("camera")->AddComponent<CameraFollow>();
        camera->target = dragon;
        camera->smoothTime = 0.01f;
        // A button in the lower-left corner, as the touch controls are.
        GameObject* canvas = w.Create("canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* button = w.Create("button", &canvas->transform());
        auto* rt = button->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {300, 300};
        button->AddComponent<Button>();
        w.Step();
    }
    // The camera's bearing around the dragon, degrees clockwise seen from above, 0 straight behind.
    float Bearing() const {
        const Vector3 away = camera->transform().position() - dragon->position();
        return std::atan2(-away.x, -away.z) * 180.0f / 3.14159265f;
    }
    void MouseDrag(Vector2 from, Vector2 by) {
        Input::FeedMouseMove(from);
        Input::FeedMouseDown(0, from);
        w.Step();
        Input::FeedMouseMove(from + by);
        w.Step();
    }
    void TouchDrag(int finger, Vector2 from, Vector2 by) {
        Input::FeedTouchDown(finger, from);
        w.Step();
        Input::FeedTouchMove(finger, from + by);
        w.Step();
    }
};

TEST_F(CameraLook, TheStoredSensitivitySetsTheTurnPerPixel) {
    const float sensitivities[] = {2.0f, 8.0f};
    float yaw[2] = {};
    for (int i = 0; i < 2; ++i) {
        Preferences::SetFloat(Core::Prefs::k_LookSensitivity, sensitivities[i]);
        w.Load(R"({"objects": []})");
        Build();
        MouseDrag({700, 1000}, {100, 0});
        yaw[i] = camera->lookYaw();
        EXPECT_NEAR(yaw[i], 100 * camera->lookDegreesPerPixel * sensitivities[i], 1e-3) << sensitivities[i];
        w.Step(30);  // button still held: the camera settles at the turned bearing
        EXPECT_NEAR(Bearing(), yaw[i], 0.5f) << "drag right, the camera swings round to look right";
        Input::FeedMouseUp(0);
        w.Step();
    }
    EXPECT_NEAR(yaw[1] / yaw[0], 4.0f, 1e-3);
}

TEST_F(CameraLook, WithoutAStoredSensitivityTheOptionsDefaultApplies) {
    w.Load(R"({"objects": []})");
    Build();
    EXPECT_FLOAT_EQ(camera->lookSensitivity(), Core::Prefs::k_LookSensitivityDefault);
    // Half the short side on a smaller screen turns as far as on the reference one.
    Screen::SetSize(540, 960);
    TouchDrag(3, {400, 500}, {0, -50});
    EXPECT_NEAR(camera->lookPitch(), 100 * camera->lookDegreesPerPixel * 5.0f, 1e-3) << "drag down looks down";
    const float cameraHeightBefore = camera->transform().position().y;
    w.Step(30);
    EXPECT_GT(camera->transform().position().y, cameraHeightBefore) << "the camera rises to look down";
    Input::FeedTouchUp(3);
    w.Step();
}

TEST_F(CameraLook, DragsThatBeginOnAWidgetDoNotTurnTheView) {
    w.Load(R"({"objects": []})");
    Build();
    MouseDrag({150, 150}, {400, 300});
    TouchDrag(1, {100, 100}, {500, 0});
    EXPECT_EQ(camera->lookYaw(), 0.0f);
    EXPECT_EQ(camera->lookPitch(), 0.0f);
    // A second finger on the world turns it while the first holds the widget.
    TouchDrag(2, {700, 1200}, {-60, 0});
    EXPECT_LT(camera->lookYaw(), 0.0f);
}

TEST_F(CameraLook, TheViewEasesBackBehindTheDragonAfterTheFingerLifts) {
    w.Load(R"({"objects": []})");
    Build();
    TouchDrag(0, {700, 1000}, {200, 900});
    EXPECT_FLOAT_EQ(camera->lookPitch(), camera->minLookPitch) << "clamped";
    Input::FeedTouchUp(0);
    w.Step();
    const float turned = camera->lookYaw();
    w.StepSeconds(camera->recenterDelay - 0.1f);
    EXPECT_FLOAT_EQ(camera->lookYaw(), turned) << "held for a moment";
    w.StepSeconds(0.1f + 30.0f / camera->recenterSpeed + 0.1f);
    EXPECT_EQ(camera->lookYaw(), 0.0f);
    EXPECT_EQ(camera->lookPitch(), 0.0f);
}

// The camera's place and aim for the screen's shape: a landscape screen takes the landscape settings (a NaN one
// keeps the portrait value), and turning the screen moves the camera on the next frame.
TEST_F(CameraLook, ALandscapeScreenTakesTheLandscapePlaceAndAim) {
    const float keep = CameraFollow::k_Keep;
    struct Case {
        int width, height;
        Vector3 landscapeOffset;
        float landscapeLookHeight;
        Vector3 wantedOffset;
        float wantedLookHeight;
    } cases[] = {
        {540, 960, {0, 4, -12}, 3.0f, {0, 6, -14}, 1.5f},      // portrait: the portrait settings
        {960, 540, {0, 4, -12}, 3.0f, {0, 4, -12}, 3.0f},      // landscape: the landscape ones
        {960, 540, {keep, 4, keep}, keep, {0, 4, -14}, 1.5f},  // landscape, partly left out
        {960, 960, {0, 4, -12}, 3.0f, {0, 6, -14}, 1.5f},      // square counts as portrait
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        w.Load(R"({"objects": []})");
        Build();
        camera->landscapeOffset = c.landscapeOffset;
        camera->landscapeLookHeight = c.landscapeLookHeight;
        w.Step(60);
        const Vector3 away = camera->transform().position() - dragon->position();
        const std::string shape = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(away.y, c.wantedOffset.y, 0.05f) << shape;
        EXPECT_NEAR(away.z, c.wantedOffset.z, 0.05f) << shape;
        // The aim: the camera looks at the point lookHeight above the dragon.
        const Vector3 aim = dragon->position() + Vector3{0, c.wantedLookHeight, 0} - camera->transform().position();
        const Vector3 look = camera->transform().forward();
        EXPECT_NEAR(Vector3::Dot(look, aim.normalized()), 1.0f, 1e-4f) << shape;
    }
    // Turning the screen to landscape moves a portrait camera.
    Screen::SetSize(540, 960);
    w.Load(R"({"objects": []})");
    Build();
    camera->landscapeOffset = {0, 3, -10};
    w.Step(60);
    Screen::SetSize(960, 540);
    w.Step(60);
    EXPECT_NEAR((camera->transform().position() - dragon->position()).y, 3.0f, 0.05f);
}

}  // namespace
