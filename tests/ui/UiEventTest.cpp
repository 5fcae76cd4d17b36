// Routing of pointer input to widgets: the input script's click reaching a button's scene binding (and nothing
// else), presses that do not click, drags delivered to the widget the press began on, sliders following a finger.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/engine/ScriptActions.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

using namespace engine;
using namespace ui_test;
using testing_support::EventRecorder;
using testing_support::TestWorld;

namespace {

// Receives what the fixture's widgets send through their scene bindings. It counts clicks and
// keeps each slider value in order, so a test sees repeated or missing calls and not just the last
// one.
class UiProbe : public Component {
public:
    int clicks = 0;
    std::vector<float> volumes;
    void Clicked() { ++clicks; }
    void Volume(float v) { volumes.push_back(v); }
};

// Registers the type and its two methods by name, which is how a scene file can refer to them.
BW_COMPONENT(UiProbe, "UiTestProbe") {
    t.Method("Clicked", &UiProbe::Clicked);
    t.Method("Volume", &UiProbe::Volume);
}

// A game component that takes drags, as a tower button does.
class DragProbe : public Component, public IPointerDownHandler, public IBeginDragHandler, public IDragHandler,
                  public IEndDragHandler {
public:
    // Must be set before the first pointer event, since the handlers use it without a check.
    EventRecorder* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->Record("down"); }
    void OnBeginDrag(PointerEventData& e) override { log->Record(Str("begin ", e.position.x)); }
    void OnDrag(PointerEventData& e) override { log->Record(Str("drag ", e.position.x, " by ", e.delta.x)); }
    void OnEndDrag(PointerEventData& e) override { log->Record(Str("end ", e.position.x)); }
};

// Goes through the registered script action, as a line of an input script would, so its checks of
// the target and its touch feeding are tested too.
void Click(World& world, const std::string& reference) {
    (*FindScriptAction("click"))(world, Json{{"click", reference}});
}

struct UiMenu : ::testing::Test {
    TestWorld w;
    UiProbe* probe = nullptr;
    void SetUp() override {
        w.LoadFixture("ui/menu.json");
        probe = w.Find<UiProbe>("probe");
        ASSERT_NE(probe, nullptr);
    }
};

TEST_F(UiMenu, ScriptClickPressesThenReleasesAndReachesTheBinding) {
    Click(w.world(), "#play");
    w.Step();
    // The action spreads the tap over two frames: the finger goes down in this one and up in the
    // next.
    EXPECT_EQ(Input::touchCount(), 1) << "a finger is down on the button";
    EXPECT_EQ(probe->clicks, 0) << "a press alone does not click";
    w.Step();
    EXPECT_EQ(probe->clicks, 1);
    // The released touch is still listed, as Ended, in the frame of the click, and is gone in the
    // frames after it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    w.Step(2);
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(UiMenu, ClicksThatMustNotReachTheButton) {
    struct Case {
        const char* label;
        // Runs only after the scene has been reloaded, so anything it looks up belongs to the
        // fresh scene.
        std::function<void()> act;
    };
    const Case cases[] = {
        {"tap outside", [&] {
             Input::FeedTouchDown(0, {540, 100});
             Input::FeedTouchUp(0);
         }},
        {"press on, release off", [&] {
             Input::FeedTouchDown(0, {540, 660});
             Input::FeedTouchUp(0, {540, 1500});
         }},
        {"press off, release on", [&] {
             Input::FeedTouchDown(0, {540, 1500});
             Input::FeedTouchUp(0, {540, 660});
         }},
        {"not interactable", [&] {
             // The script action still accepts this button and feeds the touch; the button itself
             // ignores the press.
             w.Find<Button>("play")->interactable = false;
             Click(w.world(), "#play");
         }},
        {"covered by a popup", [&] {
             w.Find<Canvas>("popup")->SetEnabled(true);
             Click(w.world(), "#play");
         }},
        {"hidden with its canvas", [&] {
             w.Find<Canvas>("hud")->SetEnabled(false);
             Click(w.world(), "#play");
         }},
        {"collapsed to no size, touched where its centre was", [&] {
             // The position stays the same, so the touch hits the exact old centre, yet an empty
             // rectangle contains no point.
             w.Find<RectTransform>("play")->sizeDelta = {0, 0};
             Input::FeedTouchDown(0, {540, 660});
             Input::FeedTouchUp(0);
         }},
    };
    // Each case on its own scene: the fixture is cheap to load.
    for (const Case& c : cases) {
        w.LoadFixture("ui/menu.json");
        w.Step();
        // Reloading replaced the scene's objects, so the earlier probe pointer no longer serves.
        probe = w.Find<UiProbe>("probe");
        c.act();
        // Enough frames for the script's press and release, and one more for a late click to show
        // up.
        w.Step(3);
        EXPECT_EQ(probe->clicks, 0) << c.label;
    }
}

TEST_F(UiMenu, SliderFollowsTheFingerAndPassesItsValueToTheBinding) {
    auto* slider = w.Find<Slider>("volume");
    EXPECT_FLOAT_EQ(slider->value(), 5.0f) << "set before its range in the file";
    // The slider spans x 340..740 at y 1160; a press at 22.5 % sets 2.25, rounded to 2.
    Input::FeedTouchDown(0, {430, 1160});
    w.Step();
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    // x 740 is the slider's right end, so the value becomes 10, while y 1300 is well away from the
    // slider's own height of 1160.
    Input::FeedTouchMove(0, {740, 1300});
    w.Step();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "dragging keeps going to the slider, even off it";
    Input::FeedTouchUp(0);
    w.Step();
    // One call for each change of value; the release changes nothing and so adds no entry.
    EXPECT_EQ(probe->volumes, (std::vector<float>{2, 10}));
}

TEST_F(UiMenu, BadClickLinesAreRejected) {
    GameObject* bare = w.Create("bare");
    // A button without a RectTransform, so there is no place on the screen to touch.
    bare->AddComponent<Button>();
    // The action finds its target by scene id, so an object made in code needs one before "#bare"
    // can resolve.
    w->activeScene().SetId("bare", *bare);
    const std::string bareRef = "#bare";
    GameObject* flat = w.Create("flat", &w.Find<Canvas>("hud")->transform());
    // Has a height but no width, which is enough to make the rectangle empty.
    flat->AddComponent<RectTransform>()->sizeDelta = {0, 40};
    flat->AddComponent<Image>();
    flat->AddComponent<Button>();
    w->activeScene().SetId("flat", *flat);
    const std::pair<std::string, std::string> cases[] = {
        {"#play-label", "has no Button"},
        {"#nowhere", "nowhere"},
        {bareRef, "has no RectTransform"},
        {"#flat", "has an empty rectangle"},
    };
    for (const auto& [reference, says] : cases) {
        try {
            Click(w.world(), reference);
            ADD_FAILURE() << "accepted " << reference;
        } catch (const EngineError& e) {
            // Each message must hold its own fragment, so a line rejected for the wrong reason
            // fails as well.
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << reference << " -> " << e.what();
        }
    }
    w.Step(2);
    EXPECT_EQ(Input::touchCount(), 0) << "a rejected click feeds nothing";
}

BW_COMPONENT(DragProbe, "UiTestDragProbe") {}

TEST(UiDrag, EventsGoToTheWidgetThePressBeganOn) {
    TestWorld w;
    EventRecorder log;
    Canvas* canvas = MakeCanvas(w, "canvas", 0);
    GameObject* handle = MakeBox(w, "handle", *canvas, {0, 0, 100, 100});
    handle->AddComponent<Image>();
    handle->AddComponent<DragProbe>()->log = &log;
    MakeWidget(w, "elsewhere", *canvas, {500, 0, 100, 100});

    // Finger 4 rather than 0, so the routing may not assume that the first finger is the one
    // dragging.
    Input::FeedTouchDown(4, {50, 50});
    w.Step();
    Input::FeedTouchMove(4, {55, 50});  // under the drag threshold
    w.Step();
    EXPECT_EQ(log.events(), std::vector<std::string>{"down"});
    Input::FeedTouchMove(4, {80, 50});
    w.Step();
    Input::FeedTouchMove(4, {550, 50});  // over another widget: still ours
    w.Step();
    Input::FeedTouchUp(4, {560, 50});
    w.Step();
    // Each delta is measured from the finger's last position, not from the press: 80 - 55 = 25,
    // then 550 - 80 = 470. The release at 560 first delivers the remaining 10 as a drag and then
    // ends it.
    EXPECT_EQ(log.events(), (std::vector<std::string>{"down", "begin 80", "drag 80 by 25", "drag 550 by 470",
                                                      "drag 560 by 10", "end 560"}));

    // A press elsewhere never reaches the handle.
    log.Clear();
    Input::FeedTouchDown(0, {550, 50});
    w.Step();
    Input::FeedTouchMove(0, {50, 50});
    w.Step();
    Input::FeedTouchUp(0);
    w.Step();
    EXPECT_TRUE(log.events().empty());
}

TEST(UiDrag, DraggingAScrollViewDoesNotClickTheButtonPressed) {
    TestWorld w;
    Canvas* canvas = MakeCanvas(w, "canvas", 0);
    auto* scroll = MakeWidget<ScrollRect>(w, "scroll", *canvas, {0, 0, 400, 400});
    auto* content = w.Create("content", &scroll->transform())->AddComponent<RectTransform>();
    // Anchored and pivoted at the top left, so the content hangs from the top of the view and
    // grows downwards.
    content->anchorMin = content->anchorMax = content->pivot = {0, 1};
    content->sizeDelta = {400, 1200};
    scroll->content = content;
    // The content spans screen y -800 to 400, so a row at 1000 to 1200 within it lies at 200 to
    // 400, where the taps at y 300 land.
    auto* button = MakeWidget<Button>(w, "item", *content, {0, 1000, 400, 200});  // the top row
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // A tap on the row clicks it.
    Input::FeedTouchDown(0, {200, 300});
    Input::FeedTouchUp(0);
    w.Step(2);
    EXPECT_EQ(clicks, 1);

    // Pressing the row and dragging up scrolls the list instead.
    Input::FeedTouchDown(0, {200, 300});
    w.Step();
    Input::FeedTouchMove(0, {200, 380});
    w.Step();
    Input::FeedTouchUp(0);
    w.Step();
    // The row moved along to y 280 to 480, so the finger at 380 is still over it on release. The
    // click is withheld because the press became a drag.
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(content->screenRect().yMax(), 480) << "the content moved up with the finger";
    // The position is 1 at the top. The content is 1200 - 400 = 800 taller than the view, so
    // moving 80 gives 0.9.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f - 80.0f / 800.0f);
}

TEST(UiDrag, ARowScrolledOutOfTheViewCannotBePressed) {
    TestWorld w;
    Canvas* canvas = MakeCanvas(w, "canvas", 0);
    // The view shows screen y 600..1000; its 1200-unit content hangs from its top, so rows below the view are
    // still on the screen, under it.
    auto* scroll = MakeWidget<ScrollRect>(w, "scroll", *canvas, {0, 600, 400, 400});
    auto* content = w.Create("content", &scroll->transform())->AddComponent<RectTransform>();
    content->anchorMin = content->anchorMax = content->pivot = {0, 1};
    content->sizeDelta = {400, 1200};
    scroll->content = content;
    // The content reaches from y -200 to 1000, so 700 within it is screen y 500.
    auto* row = MakeWidget<Button>(w, "row", *content, {0, 700, 400, 200});  // screen y 500..700: half shown
    int clicks = 0;
    row->onClick.AddListener([&] { ++clicks; });
    ASSERT_FLOAT_EQ(row->screenRect().y, 500);

    const struct {
        // The points at 601 and 599 sit on either side of the view's lower edge at 600, while all
        // four lie inside the row's own rectangle.
        Vector2 point;
        bool pressed;
    } cases[] = {{{200, 650}, true}, {{200, 550}, false}, {{200, 601}, true}, {{200, 599}, false}};
    for (const auto& c : cases) {
        clicks = 0;
        // Asks the hit test directly before tapping, so a failure shows whether the lookup or the
        // click handling is at fault.
        EXPECT_EQ(EventSystem::Current().RaycastWidget(c.point) == row, c.pressed) << "y " << c.point.y;
        Input::FeedTouchDown(0, c.point);
        Input::FeedTouchUp(0);
        w.Step(2);
        EXPECT_EQ(clicks, c.pressed ? 1 : 0) << "y " << c.point.y;
    }
}

}  // namespace
