// Touch-control buttons by name: one-frame down and up, held state, presses between and during frames.
#include <gtest/gtest.h>

#include "platform/packages/touch/TouchButton.h"
#include "platform/packages/touch/TouchInput.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/ScriptActions.h"
#include "platform/input/Input.h"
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

TEST(TouchButtons, OnScreenClickAndMappedKeyBothPressTheButton) {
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
    // The finger goes down in the first frame and lifts (clicking) in the second.
    EXPECT_EQ(frames, (std::vector<std::string>{"", "down held up ", "", "down held ", "held ", "up ", ""}));
}

}  // namespace
