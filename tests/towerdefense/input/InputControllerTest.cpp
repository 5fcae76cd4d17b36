// The input layer's gestures (tap against drag threshold, hold, pinch, mouse buttons, cursor and wheel), the
// switching between the touch and keyboard-and-mouse schemes, and the level camera's pan, zoom and bounds.
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"
#include "towerdefense/input/CameraRig.h"
#include "towerdefense/input/InputController.h"
#include "towerdefense/input/KeyboardMouseInputScheme.h"
#include "towerdefense/input/TouchInputScheme.h"

using namespace TowerDefense::Input;
using engine::Vector2;
using engine::Vector3;
using testing_support::EventRecorder;
using testing_support::TestWorld;

namespace {

// Wires one recorder to the controller's events, so a test feeds raw input, steps the world and
// reads the gestures back as labels in the order they were raised. The handlers capture this, so a
// GestureWorld has to stay where it was built; copying or moving it would leave them writing to
// the old object.
struct GestureWorld {
    TestWorld w;
    InputController* controller = nullptr;
    EventRecorder log;
    float lastPinchDelta = 0;
    float lastZoom = 0;

    GestureWorld() {
        // Puts the screen back to its test size before the controller exists. The pixel figures in
        // the tests depend on that size: 2 screen heights of 1920 px make the flick limit of 3840
        // px/s.
        engine::Screen::ResetForTesting();
        controller = w.Create("input")->AddComponent<InputController>();
        // The pointer form of dynamic_cast gives null for another type, so whatever is not a
        // TouchInfo is labelled "mouse".
        auto kind = [](PointerActionInfo& p) { return dynamic_cast<TouchInfo*>(&p) ? "touch" : "mouse"; };
        controller->pressed.Subscribe([this, kind](PointerActionInfo& p) { log.Record(engine::Str(kind(p), " pressed")); });
        controller->released.Subscribe([this, kind](PointerActionInfo& p) { log.Record(engine::Str(kind(p), " released")); });
        controller->tapped.Subscribe([this, kind](PointerActionInfo& p) { log.Record(engine::Str(kind(p), " tapped")); });
        controller->startedDrag.Subscribe([this, kind](PointerActionInfo& p) { log.Record(engine::Str(kind(p), " startedDrag")); });
        controller->dragged.Subscribe([this, kind](PointerActionInfo& p) { log.Record(engine::Str(kind(p), " dragged")); });
        controller->startedHold.Subscribe([this, kind](PointerActionInfo& p) { log.Record(engine::Str(kind(p), " startedHold")); });
        controller->pinched.Subscribe([this](PinchInfo& p) {
            // Read while the event is being raised; only the latest pinch is kept, which is enough
            // for a case with a single pinch.
            lastPinchDelta = p.DistanceDelta();
            log.Record("pinched");
        });
        controller->spunWheel.Subscribe([this](WheelInfo& wheel) {
            lastZoom = wheel.zoomAmount;
            log.Record("wheel");
        });
        controller->mouseMoved.Subscribe([this](PointerInfo&) { log.Record("mouseMoved"); });
        // One frame runs before any input is fed. The tests clear the log after construction, so
        // nothing raised here reaches their expected lists.
        w.Step();
    }
};

// Drops the entries equal to the label and keeps the order of the rest. The gesture table needs it
// because a mouse drag also moves the cursor, and those reports would otherwise sit between the
// gesture labels.
std::vector<std::string> Without(const std::vector<std::string>& events, const std::string& label) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e != label) out.push_back(e);
    return out;
}

}  // namespace

// Each row feeds input at the platform level and states the whole list of events it must raise, so
// an extra or misplaced event fails as surely as a missing one.
TEST(TowerDefenseInputGestures, TouchAndMouseGestureTable) {
    struct Case {
        const char* name;
        std::function<void(TestWorld&)> act;
        std::vector<std::string> expected;  // repeated drags collapsed: "dragged" listed once per frame moved
    };
    const float frame = 1.0f / 60.0f;
    const Case cases[] = {
        {"quick tap", [](TestWorld& w) {
             engine::Input::FeedTouchDown(0, {500, 500});
             w.Step();
             engine::Input::FeedTouchUp(0);
             w.Step(2);
         }, {"touch pressed", "touch released", "touch tapped"}},
        {"moving 4 px stays a tap (threshold 5)", [](TestWorld& w) {
             engine::Input::FeedTouchDown(0, {500, 500});
             w.Step();
             engine::Input::FeedTouchMove(0, {504, 500});
             w.Step();
             engine::Input::FeedTouchUp(0);
             w.Step(2);
         }, {"touch pressed", "touch released", "touch tapped"}},
        {"moving 6 px is a drag, not a tap", [](TestWorld& w) {
             engine::Input::FeedTouchDown(0, {500, 500});
             w.Step();
             // This first move of 6 px passes the threshold and raises startedDrag and dragged in
             // the same frame. The next one, 24 px further, raises only dragged, which gives two
             // drags for one start.
             engine::Input::FeedTouchMove(0, {506, 500});
             w.Step();
             engine::Input::FeedTouchMove(0, {530, 500});
             w.Step();
             engine::Input::FeedTouchUp(0);
             w.Step(2);
         }, {"touch pressed", "touch startedDrag", "touch dragged", "touch dragged", "touch released"}},
        {"held 0.3 s: too long for a tap, too short for a hold", [frame](TestWorld& w) {
             engine::Input::FeedTouchDown(0, {500, 500});
             // The release is only seen in the step after it is fed, so one frame is taken off
             // here: 17 frames held plus the release frame make 18, or 0.3 s at 60 frames per
             // second.
             w.StepSeconds(0.3f - frame);
             engine::Input::FeedTouchUp(0);
             w.Step(2);
         }, {"touch pressed", "touch released"}},
        {"held 1 s: a hold", [](TestWorld& w) {
             engine::Input::FeedTouchDown(0, {500, 500});
             // The finger stays down for 60 frames, yet startedHold is expected once, and the
             // release after a hold does not count as a tap.
             w.StepSeconds(1.0f);
             engine::Input::FeedTouchUp(0);
             w.Step(2);
         }, {"touch pressed", "touch startedHold", "touch released"}},
        {"two fingers spreading pinch", [](TestWorld& w) {
             engine::Input::FeedTouchDown(0, {400, 500});
             engine::Input::FeedTouchDown(1, {600, 500});
             w.Step();
             // The fingers go from 200 px apart to 300 px apart, the delta of 100 checked below.
             // Each one also moves 50 px by itself, well over the drag threshold, so both start a
             // drag before the pinch is reported.
             engine::Input::FeedTouchMove(0, {350, 500});
             engine::Input::FeedTouchMove(1, {650, 500});
             w.Step();
             engine::Input::FeedTouchUp(0);
             engine::Input::FeedTouchUp(1);
             w.Step(2);
         }, {"touch pressed", "touch pressed", "touch startedDrag", "touch dragged", "touch startedDrag",
             "touch dragged", "pinched", "touch released", "touch released"}},
        {"left click", [](TestWorld& w) {
             engine::Input::FeedMouseDown(0, {300, 300});
             w.Step();
             engine::Input::FeedMouseUp(0, {300, 300});
             w.Step(2);
         }, {"mouse pressed", "mouse released", "mouse tapped"}},
        {"right-button drag", [](TestWorld& w) {
             engine::Input::FeedMouseDown(1, {300, 300});
             w.Step();
             engine::Input::FeedMouseMove({320, 300});
             w.Step();
             engine::Input::FeedMouseUp(1, {320, 300});
             w.Step(2);
         }, {"mouse pressed", "mouse startedDrag", "mouse dragged", "mouse released"}},
        {"middle button is not tracked (trackMouseButtons 2)", [](TestWorld& w) {
             // Buttons are numbered from 0, so tracking two of them covers left (0) and right (1)
             // and leaves out 2.
             engine::Input::FeedMouseDown(2, {300, 300});
             w.Step();
             engine::Input::FeedMouseUp(2, {300, 300});
             w.Step(2);
         }, {}},
        {"wheel", [](TestWorld& w) {
             // The scroll is fed once but two frames run, so the single expected event also shows
             // that the amount is not reported again in the second frame.
             engine::Input::FeedMouseScroll({0, 2});
             w.Step(2);
         }, {"wheel"}},
    };
    for (const Case& c : cases) {
        // A new world for each row, so that no finger, button or cursor position is carried from
        // one gesture to the next.
        GestureWorld g;
        g.log.Clear();
        c.act(g.w);
        EXPECT_EQ(Without(g.log.events(), "mouseMoved"), c.expected) << c.name;
        // The extra checks are chosen by the row's name: a renamed pinch row has to keep "pinch"
        // in it, and the wheel row has to be exactly "wheel", or its amount is no longer checked.
        if (std::string(c.name).find("pinch") != std::string::npos) {
            EXPECT_FLOAT_EQ(g.lastPinchDelta, 100) << c.name;
        }
        if (std::string(c.name) == "wheel") {
            EXPECT_FLOAT_EQ(g.lastZoom, 2) << c.name;
        }
    }
}

// Finger records are reused from press to press: a press after a release gets the released finger's record,
// starting clean (a drag or a hold before it leaves nothing behind), and more fingers than the kept records are
// all followed.
TEST(TowerDefenseInputGestures, AReusedFingerRecordStartsClean) {
    GestureWorld g;
    engine::Input::FeedTouchDown(0, {500, 500});
    g.w.Step();
    const TouchInfo* first = g.controller->FindTouch(0);
    ASSERT_NE(first, nullptr);
    // A 60 px move followed by a second on the screen leaves the record with movement and time
    // that the next press must not inherit.
    engine::Input::FeedTouchMove(0, {560, 500});
    g.w.StepSeconds(1.0f);
    engine::Input::FeedTouchUp(0);
    g.w.Step(2);
    EXPECT_EQ(g.controller->activeTouchCount(), 0);

    g.log.Clear();
    // Finger 7 instead of 0, so that getting the same record back cannot come from a matching
    // finger id.
    engine::Input::FeedTouchDown(7, {100, 100});
    g.w.Step();
    const TouchInfo* again = g.controller->FindTouch(7);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, first) << "the released finger's record is taken again, not a new one";
    EXPECT_EQ(again->touchId, 7);
    EXPECT_EQ(again->startPosition, (Vector2{100, 100}));
    EXPECT_FALSE(again->isDrag || again->isHold || again->wasHold);
    EXPECT_EQ(again->totalMovement, 0);
    engine::Input::FeedTouchUp(7);
    g.w.Step(2);
    EXPECT_EQ(g.log.events(), (std::vector<std::string>{"touch pressed", "touch released", "touch tapped"}))
        << "the old drag and hold do not carry over";

    // Two more than the kept records, so at least two fingers need a record beyond them.
    const int fingers = InputController::k_TouchRecords + 2;
    g.log.Clear();
    // The fingers land 10 px apart in one frame and do not move, so each of them must end as a tap
    // of its own, whether or not its record was a kept one.
    for (int f = 0; f < fingers; ++f) engine::Input::FeedTouchDown(f, {100.0f + 10.0f * static_cast<float>(f), 300});
    g.w.Step();
    EXPECT_EQ(g.controller->activeTouchCount(), fingers);
    for (int f = 0; f < fingers; ++f) engine::Input::FeedTouchUp(f);
    g.w.Step(2);
    EXPECT_EQ(g.log.Count("touch released"), fingers);
    EXPECT_EQ(g.log.Count("touch tapped"), fingers);
    EXPECT_EQ(g.controller->activeTouchCount(), 0);
}

TEST(TowerDefenseInputGestures, CursorMovesAreReportedAndFlicksNeedSpeed) {
    GestureWorld g;
    g.log.Clear();
    engine::Input::FeedMouseMove({100, 100});
    g.w.Step();
    // The same position again: the report depends on a change of place, not on input having
    // arrived.
    engine::Input::FeedMouseMove({100, 100});
    g.w.Step();
    EXPECT_EQ(g.log.Count("mouseMoved"), 1) << "a cursor standing still raises nothing";

    Vector2 flick;
    g.controller->released.Subscribe([&](PointerActionInfo& p) { flick = p.flickVelocity; });
    // 20 px per frame at 60 frames per second is 1200 px/s, under 2 screen heights (3840 px) per second.
    engine::Input::FeedTouchDown(0, {500, 500});
    g.w.Step();
    for (int i = 1; i <= 5; ++i) {
        engine::Input::FeedTouchMove(0, {500, 500.0f + 20.0f * static_cast<float>(i)});
        g.w.Step();
    }
    engine::Input::FeedTouchUp(0);
    g.w.Step(2);
    EXPECT_EQ(flick.sqrMagnitude(), 0) << "a slow release is not a flick";

    engine::Input::FeedTouchDown(0, {500, 200});
    g.w.Step();
    // 100 px per frame at 60 frames per second is 6000 px/s, over the limit of 3840. Screen y
    // grows upwards, so moving from 200 to 700 gives a positive y velocity.
    for (int i = 1; i <= 5; ++i) {
        engine::Input::FeedTouchMove(0, {500, 200.0f + 100.0f * static_cast<float>(i)});
        g.w.Step();
    }
    engine::Input::FeedTouchUp(0);
    g.w.Step(2);
    EXPECT_GT(flick.y, 3840) << "6000 px/s upwards is a flick";
}

TEST(TowerDefenseInputGestures, TouchAndMouseSwitchTheActiveScheme) {
    TestWorld w;
    engine::GameObject* go = w.Create("input");
    auto* controller = go->AddComponent<InputController>();
    auto* touch = go->AddComponent<TouchInputScheme>();
    auto* mouse = go->AddComponent<KeyboardMouseInputScheme>();
    // The active index counts along this list, so its order fixes the numbers checked below: 0 is
    // touch, 1 is keyboard and mouse.
    controller->schemes = {engine::Ref<InputScheme>(touch), engine::Ref<InputScheme>(mouse)};
    w.Step();
    EXPECT_EQ(controller->activeSchemeIndex(), 0) << "touch is the default";
    engine::Input::FeedKeyDown("1");
    w.Step();
    EXPECT_EQ(controller->activeSchemeIndex(), 1) << "a key with no finger down";
    engine::Input::FeedKeyUp("1");
    engine::Input::FeedTouchDown(0, {10, 10});
    w.Step();
    EXPECT_EQ(controller->activeSchemeIndex(), 0) << "a finger";
    engine::Input::FeedMouseMove({40, 40});
    w.Step();
    EXPECT_EQ(controller->activeSchemeIndex(), 0) << "the mouse cannot take over while a finger is down";
    // The finger has to be up, and the release processed, before the mouse can take over. The
    // cursor then goes to a new place, since repeating {40, 40} would not be a move.
    engine::Input::FeedTouchUp(0);
    w.Step(2);
    engine::Input::FeedMouseMove({80, 40});
    w.Step();
    EXPECT_EQ(controller->activeSchemeIndex(), 1);
    EXPECT_TRUE(mouse->isActiveScheme());
    EXPECT_FALSE(touch->isActiveScheme());
}

namespace {

// A camera 20 above the floor and 20 behind the origin, pitched down 45 degrees, so its line of
// sight meets the floor at the origin. The map bounds reach 10 units from there on both axes.
struct CameraWorld {
    TestWorld w;
    CameraRig* rig = nullptr;
    engine::Camera* camera = nullptr;
    TouchInputScheme* touch = nullptr;

    CameraWorld() {
        engine::Screen::ResetForTesting();
        w.Create("input")->AddComponent<InputController>();
        engine::GameObject* cam = w.world().CreateObject("camera");
        // The camera is placed and turned before the rig is added and recentred, because the rig
        // takes its starting look point from where the camera already looks.
        cam->transform().SetPosition({0, 20, -20});
        cam->transform().SetEulerAngles({45, 0, 0});
        camera = cam->AddComponent<engine::Camera>();
        rig = cam->AddComponent<CameraRig>();
        rig->mapMin = {-10, -10};
        rig->mapMax = {10, 10};
        rig->Recentre();
        touch = w.Create("touch")->AddComponent<TouchInputScheme>();
        w.Step();
    }
};

}  // namespace

TEST(LevelCamera, StartsLookingWhereTheCameraLooksAndKeepsTheFloorPointUnderTheFinger) {
    CameraWorld c;
    EXPECT_NEAR(c.rig->lookPosition().x, 0, 1e-3);
    EXPECT_NEAR(c.rig->lookPosition().z, 0, 1e-3);
    // The distance runs along the line of sight, not straight down: 20 down and 20 forward give 20
    // times the root of 2, about 28.28.
    EXPECT_NEAR(c.rig->zoomDistance(), 20 * std::sqrt(2.0f), 1e-3);

    Vector3 grabbed;
    ASSERT_TRUE(c.rig->ScreenToFloor({540, 960}, grabbed));
    engine::Input::FeedTouchDown(0, {540, 960});
    c.w.Step();
    // Four moves of 30 px take the finger from x 540 to 660, which is why the floor is looked up
    // at 660 afterwards. The point found there must be the one first grabbed, within 0.05 units.
    for (int i = 1; i <= 4; ++i) {
        engine::Input::FeedTouchMove(0, {540.0f + 30.0f * static_cast<float>(i), 960});
        c.w.Step();
    }
    Vector3 under;
    ASSERT_TRUE(c.rig->ScreenToFloor({660, 960}, under));
    EXPECT_NEAR(under.x, grabbed.x, 0.05);
    EXPECT_NEAR(under.z, grabbed.z, 0.05);
    EXPECT_LT(c.rig->lookPosition().x, -0.5f) << "dragging right moves the view left";
    engine::Input::FeedTouchUp(0);
    c.w.Step(2);
}

TEST(LevelCamera, PanAndZoomStayWithinBounds) {
    CameraWorld c;
    // Far past the map on both axes at once: each axis is held to its own bound, x at 10 and z at
    // -10.
    c.rig->PanCamera({100, 0, -100});
    EXPECT_FLOAT_EQ(c.rig->lookPosition().x, 10);
    EXPECT_FLOAT_EQ(c.rig->lookPosition().z, -10);
    // A positive amount comes closer, so the distance shrinks and stops at nearestZoom; a negative
    // one stops at furthestZoom.
    c.rig->ZoomCameraRelative(1000);
    EXPECT_FLOAT_EQ(c.rig->zoomDistance(), c.rig->nearestZoom);
    c.rig->ZoomCameraRelative(-1000);
    EXPECT_FLOAT_EQ(c.rig->zoomDistance(), c.rig->furthestZoom);
    // The camera's place follows from the look point: back along its own forward direction by the
    // zoom distance.
    Vector3 expected = c.rig->lookPosition() - c.camera->transform().forward() * c.rig->furthestZoom;
    EXPECT_NEAR((c.camera->transform().position() - expected).magnitude(), 0, 1e-3);

    c.rig->SetLookPosition({0, 0, 0});
    c.rig->SetZoom(20);
    // Spreading two fingers comes closer.
    engine::Input::FeedTouchDown(0, {400, 900});
    engine::Input::FeedTouchDown(1, {600, 900});
    c.w.Step();
    // The gap widens from 200 to 400 px while the midpoint stays at x 500. Each finger moves 100
    // px, enough for a drag by itself, so the look point staying at 0 shows that the drags do not
    // pan during a pinch.
    engine::Input::FeedTouchMove(0, {300, 900});
    engine::Input::FeedTouchMove(1, {700, 900});
    c.w.Step();
    EXPECT_LT(c.rig->zoomDistance(), 20);
    EXPECT_NEAR(c.rig->lookPosition().x, 0, 1e-3) << "a pinch does not pan";
    engine::Input::FeedTouchUp(0);
    engine::Input::FeedTouchUp(1);
    c.w.Step(2);
}

TEST(LevelCamera, EdgePanMovesTowardsTheEdgeOnlyInsideTheBand) {
    CameraWorld c;
    // Called directly with a point and a band width in pixels, without a finger. The point is 540
    // px from both sides, far outside a band of 216.
    c.touch->EdgePan({540, 960}, 216);
    EXPECT_NEAR(c.rig->lookPosition().x, 0, 1e-4) << "the middle of the screen does not pan";
    // 5 px from the right edge. The right band starts at 1080 - 216 = 864.
    c.touch->EdgePan({1075, 960}, 216);
    EXPECT_GT(c.rig->lookPosition().x, 0) << "the right edge pans right";
    float x = c.rig->lookPosition().x;
    // x 863 is one pixel short of the band. The look point still holds the last pan, so it is
    // compared with that value and not with 0.
    c.touch->EdgePan({1080 - 217, 960}, 216);
    EXPECT_FLOAT_EQ(c.rig->lookPosition().x, x) << "just outside the band";
}
