// Touch-control buttons by name: one-frame down and up, held state, presses between and during frames.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/packages/touch/TouchButton.h"
#include "platform/packages/touch/TouchInput.h"
#include "platform/engine/SceneLoader.h"
#include "platform/ui/RectTransform.h"
#include "platform/engine/ScriptActions.h"
#include "platform/input/Input.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;
using touchcontrols::TouchInput;

namespace {

// Samples the button in its update, as a game component would.
class ButtonProbe : public Component {
public:
    std::string button = "Fire2";
    std::vector<std::string> frames;
    void OnUpdate() override {
        std::string s;
        if (TouchInput::GetButtonDown(button)) s += "down ";
        if (TouchInput::GetButton(button)) s += "held ";
        if (TouchInput::GetButtonUp(button)) s += "up ";
        frames.push_back(s);
    }
};
BW_COMPONENT(ButtonProbe, "TouchTestButtonProbe") {}

TEST(TouchButtons, DownAndUpLastOneFrameHeldLastsUntilRelease) {
    TestWorld w;
    auto* probe = w.Create("probe")->AddComponent<ButtonProbe>();
    TouchInput& input = TouchInput::Current();
    input.Press("Fire2");
    w.Step(3);
    input.Release("Fire2");
    w.Step(2);
    input.Tap("Fire2");
    w.Step(2);
    EXPECT_EQ(probe->frames, (std::vector<std::string>{"down held ", "held ", "held ", "up ", "", "down held up ", ""}));
    EXPECT_FALSE(TouchInput::GetButtonDown("Unknown"));
}

TEST(TouchButtons, ManyNamesAreKeptApart) {
    // More buttons and axes than the controls keep room for from the start, some names longer than a string
    // holds inside itself: each keeps its own state while the lists grow.
    TestWorld w;
    TouchInput& input = TouchInput::Current();
    constexpr int k_Names = 60;
    auto name = [](int i) { return (i % 3 == 0 ? "a long button name number " : "b") + std::to_string(i); };
    for (int i = 0; i < k_Names; ++i) {
        input.Press(name(i));
        input.SetAxis(name(i), static_cast<float>(i) / k_Names);
    }
    w.Step();
    for (int i = 0; i < k_Names; i += 2) input.Release(name(i));
    w.Step();
    for (int i = 0; i < k_Names; ++i) {
        SCOPED_TRACE(name(i));
        EXPECT_EQ(TouchInput::GetButton(name(i)), i % 2 == 1);
        EXPECT_FLOAT_EQ(TouchInput::GetAxis(name(i)), static_cast<float>(i) / k_Names);
    }
    EXPECT_FLOAT_EQ(TouchInput::GetAxis("never set"), 0.0f);
}

TEST(TouchButtons, PressesAndQueriesOfNewNamesAllocateNothing) {
    TestWorld w;
    w.Step();
    TouchInput& input = TouchInput::Current();
    EXPECT_EQ(testing_support::AllocationsDuring([&] {
        input.Press("Jump");
        input.Tap("FireMode");
        input.SetAxis("Horizontal", 0.5f);
        EXPECT_FALSE(TouchInput::GetButton("Sprint"));
        input.Release("Jump");
    }), 0);
}

// Presses a button from its own update, as a scene-bound button handler would during the frame.
class InFramePresser : public Component {
public:
    void OnUpdate() override {
        if (Time::frameCount() == 2) TouchInput::Current().Tap("Fire2");
    }
    void OnLateUpdate() override { lateDown.push_back(TouchInput::GetButtonDown("Fire2")); }
    std::vector<bool> lateDown;
};
BW_COMPONENT(InFramePresser, "TouchTestInFramePresser") {}

TEST(TouchButtons, PressDuringAFrameCountsForTheRestOfThatFrame) {
    TestWorld w;
    auto* presser = w.Create("presser")->AddComponent<InFramePresser>();
    w.Step(3);
    EXPECT_EQ(presser->lateDown, (std::vector<bool>{false, true, false}));
}

TEST(TouchButtons, SceneBoundTapOnATouchButtonUsesItsName) {
    TestWorld w;
    w.Load(R"({ "objects": [
        { "id": "interact", "components": [ { "type": "touchcontrols.TouchButton", "buttonName": "Fire2" } ] },
        { "id": "probe", "components": [ { "type": "TouchTestButtonProbe" } ] } ] })");
    WorldReadContext ctx(w.world());
    Reflect::Call(*w.Find<touchcontrols::TouchButton>("interact"), "Tap", nullptr, ctx);
    w.Step(2);
    EXPECT_EQ(w.Find<ButtonProbe>("probe")->frames, (std::vector<std::string>{"down held up ", ""}));
}

TEST(TouchButtons, AFingerHoldsTheButtonAndAMappedKeyPressesItToo) {
    TestWorld w;
    w.Load(R"({ "objects": [
        { "id": "hud", "components": [ { "type": "Canvas" } ] },
        { "id": "interact", "parent": "hud", "components": [
            { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Image" }, { "type": "Button" },
            { "type": "touchcontrols.TouchButton", "buttonName": "Fire2", "key": "t" } ] },
        { "id": "probe", "components": [ { "type": "TouchTestButtonProbe" } ] } ] })");
    auto& frames = w.Find<ButtonProbe>("probe")->frames;
    (*FindScriptAction("click"))(w.world(), Json{{"click", "#interact"}});
    w.Step(3);
    Input::FeedKeyDown("t");
    w.Step(2);
    Input::FeedKeyUp("t");
    w.Step(2);
    // The finger goes down in the first frame and lifts in the second: held while it is down (the click of the
    // UI button on the same object is that same press, not a second one).
    EXPECT_EQ(frames, (std::vector<std::string>{"down held ", "up ", "", "down held ", "held ", "up ", ""}));
}

// The on-screen joystick: a finger dragged on it sets the axes (at most one radius long) and lifting recentres
// them; two quick taps on one side tap that side's dodge button, a slow second tap or the other side does not.
TEST(TouchJoystick, DragSetsTheAxesAndQuickDoubleTapsOnASideDodge) {
    TestWorld w;
    w.Load(R"({ "objects": [
        { "id": "hud", "components": [ { "type": "Canvas" } ] },
        { "id": "stick", "parent": "hud", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200],
              "anchoredPosition": [200, 200] },
            { "type": "Image" },
            { "type": "touchcontrols.TouchJoystick", "knob": "#knob/RectTransform" } ] },
        { "id": "knob", "parent": "stick", "components": [ { "type": "RectTransform", "sizeDelta": [60, 60] }, { "type": "Image" } ] } ] })");
    auto* probe = w.Create("probe")->AddComponent<ButtonProbe>();
    probe->button = "DodgeRight";
    auto axes = [] { return Vector2{TouchInput::GetAxis("Horizontal"), TouchInput::GetAxis("Vertical")}; };
    Input::FeedTouchDown(0, {200, 200});
    w.Step();
    Input::FeedTouchMove(0, {200, 250});
    w.Step();
    EXPECT_NEAR(axes().y, 0.5f, 1e-4f);
    Input::FeedTouchMove(0, {500, 200});  // far outside: clamped to one radius
    w.Step();
    EXPECT_NEAR(axes().x, 1.0f, 1e-4f);
    EXPECT_NEAR(w.Find<RectTransform>("knob")->anchoredPosition.x, 100.0f, 1e-3f);
    Input::FeedTouchUp(0);
    w.Step(2);
    EXPECT_EQ(axes(), (Vector2{0, 0}));

    auto& frames = probe->frames;
    auto tap = [&](Vector2 at, float waitAfter) {
        Input::FeedTouchDown(0, at);
        Input::FeedTouchUp(0, at);
        w.Step(2);
        w.StepSeconds(waitAfter);
    };
    auto dodges = [&] { return static_cast<int>(std::count(frames.begin(), frames.end(), "down held up ")); };
    tap({270, 200}, 0.05f);
    tap({270, 200}, 1.0f);
    EXPECT_EQ(dodges(), 1);
    tap({270, 200}, 0.6f);  // too slow for a pair
    tap({270, 200}, 0.05f);
    EXPECT_EQ(dodges(), 1);
    tap({130, 200}, 0.05f);  // left, then right: not a pair either
    tap({270, 200}, 0.05f);
    EXPECT_EQ(dodges(), 1);
}

}  // namespace
