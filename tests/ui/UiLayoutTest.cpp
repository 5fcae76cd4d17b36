// Screen rectangles of rect transforms (anchors, pivot, canvas scaling, scale), layout groups, hit tests over
// overlapping canvases and hidden or disabled widgets, and the widgets' values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "support/AllocationCounter.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LandscapeLayout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;
using namespace ui_test;
using testing_support::TestWorld;

namespace {

// Each row gives a transform's settings and the pixel rectangle they must come to. Rectangles run
// from the lower-left corner, in the order x, y, width, height.
TEST(UiRectTransform, ScreenRectFromAnchorsPivotAndCanvasScale) {
    struct Case {
        const char* label;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Vector3 scale;
        Rect expected;  // on a 1080 x 1920 screen, canvas designed for 540 x 960 (scale 2)
    };
    // Anchors pick a point or span of the parent, sizeDelta adds to that span, and both sizeDelta
    // and anchoredPosition are doubled by the canvas scale. "offset": the centre (540, 960) moves
    // by (10, -20) * 2 to (560, 920), and half of 200 x 100 taken off gives (460, 870). "stretched
    // with margins": 540 - 20 = 520 units make 1040 pixels, leaving 20 on either side. "scaled
    // about pivot": the corner stays at (540, 960) while 200 x 100 becomes 100 x 200.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {1, 1, 1}, {440, 910, 200, 100}},
        {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -20}, {1, 1, 1}, {460, 870, 200, 100}},
        {"lower-left pivot", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {5, 5}, {1, 1, 1}, {10, 10, 200, 100}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {1, 1, 1}, {880, 1820, 200, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {1, 1, 1}, {20, 40, 1040, 1840}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, {1, 1, 1}, {0, 1760, 1080, 160}},
        {"scaled about pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, {0.5f, 2, 1}, {540, 960, 100, 200}},
    };
    TestWorld w;
    Canvas* canvas = MakeCanvas(w, "canvas", 0);
    // The screen is exactly twice this in both directions, so the factor is 2 whichever side
    // decides it.
    canvas->referenceResolution = {540, 960};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    // A root canvas covers the whole screen in pixels, not in its 540 x 960 design units.
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->screenRect(), Rect(0, 0, 1080, 1920));
    for (const Case& c : cases) {
        GameObject* go = w.Create(c.label, &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->anchoredPosition = c.anchoredPosition;
        // The scale sits on the ordinary transform, not on the rect transform's own fields, and
        // still has to show in the screen rectangle.
        go->transform().SetLocalScale(c.scale);
        Rect r = rt->screenRect();
        EXPECT_EQ(r, c.expected) << c.label << ": got " << r.x << ", " << r.y << ", " << r.width << ", " << r.height;
        // Moving it to a screen point puts its pivot there.
        rt->SetScreenPosition({300, 400});
        // Checked for every row, so it must also hold with stretched anchors, a corner pivot and
        // an uneven scale.
        EXPECT_EQ(rt->screenPosition(), Vector2(300, 400)) << c.label;
    }
}

// The first half resolves anchors against a parent that is not the canvas, the second against a
// screen whose size changed after the canvas was made.
TEST(UiRectTransform, ChildFollowsParentAndScreenSize) {
    TestWorld w;
    Canvas* canvas = MakeCanvas(w, "canvas", 0);
    GameObject* panel = MakeBox(w, "panel", *canvas, {100, 100, 400, 200});
    auto* inner = w.Create("inner", &panel->transform())->AddComponent<RectTransform>();
    // The panel spans x 100 to 500 and y 100 to 300, so these anchors mark x 300 to 500 and y 100
    // to 300, a 200 x 200 area. A sizeDelta of -10 leaves 190 x 190, and the centred default pivot
    // splits the margin into 5 on each side: (305, 105).
    inner->anchorMin = {0.5f, 0};
    inner->anchorMax = {1, 1};
    inner->sizeDelta = {-10, -10};
    EXPECT_EQ(inner->screenRect(), Rect(305, 105, 190, 190));
    // No frame is stepped after this, so the canvas has to follow the new size as soon as a
    // rectangle is read.
    Screen::SetSize(800, 600);
    auto* full = w.Create("full", &canvas->transform())->AddComponent<RectTransform>();
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    EXPECT_EQ(full->screenRect(), Rect(0, 0, 800, 600));
    // The screen size is shared by the whole test program, so it is put back for the tests that
    // follow. The EXPECT checks above don't return on failure, so this line is still reached.
    Screen::ResetForTesting();
}

// The rectangles are read without stepping a frame, so the group has to bring its arrangement up
// to date when a row is read.
TEST(UiLayoutGroup, StacksActiveChildrenWithSpacingAndAlignment) {
    TestWorld w;
    Canvas* canvas = MakeCanvas(w, "canvas", 0);
    GameObject* list = MakeBox(w, "list", *canvas, {0, 0, 300, 1000});
    auto* group = list->AddComponent<LayoutGroup>();
    group->spacing = 10;
    // The order is left, right, top, bottom: the first row starts 20 below the top edge, and the
    // rows are centred between x 5 and x 295.
    group->padding = {5, 5, 20, 0};
    group->childAlignment = TextAnchor::UpperCenter;
    std::vector<RectTransform*> rows;
    for (float height : {100.0f, 50.0f, 70.0f}) {
        auto* rt = w.Create("row", &list->transform())->AddComponent<RectTransform>();
        rt->sizeDelta = {200, height};
        rows.push_back(rt);
    }
    // The top is 1000 - 20 = 980, so a row 100 high starts at y 880. The next sits at 880 - 10 -
    // 50 = 820, the third at 820 - 10 - 70 = 740. Across, (5 + 295) / 2 - 100 = 50.
    EXPECT_EQ(rows[0]->screenRect(), Rect(50, 880, 200, 100)) << "from the top, inside the padding, centred";
    EXPECT_EQ(rows[1]->screenRect(), Rect(50, 820, 200, 50));
    EXPECT_EQ(rows[2]->screenRect(), Rect(50, 740, 200, 70));
    rows[1]->gameObject().SetActive(false);
    // The third row follows the first directly with a single gap: 880 - 10 - 70 = 800.
    EXPECT_EQ(rows[2]->screenRect(), Rect(50, 800, 200, 70)) << "an inactive row takes no room";

    // The second row is still inactive here, so only two rows are laid out from the left: the
    // third starts at 200 + 10 = 210. Each is centred in height by itself, (1000 - 100) / 2 = 450
    // and (1000 - 70) / 2 = 465.
    group->direction = LayoutDirection::Horizontal;
    group->childAlignment = TextAnchor::MiddleLeft;
    group->padding = {};
    EXPECT_EQ(rows[0]->screenRect(), Rect(0, 450, 200, 100));
    EXPECT_EQ(rows[2]->screenRect(), Rect(210, 465, 200, 70));
}

// A group arranged once and then changed lays its rows out as a group built afresh in the changed state would:
// an arrangement is skipped only when nothing it reads has changed.
TEST(UiLayoutGroup, RearrangesAfterEveryChangeItReads) {
    struct List {
        LayoutGroup* group;
        std::vector<RectTransform*> rows;
    };
    // Builds the same list on each call, so two worlds differ only by the change made to them. The
    // pointers it returns belong to the world passed in and must not be used after it is gone.
    auto build = [](TestWorld& w) {
        Canvas* canvas = MakeCanvas(w, "canvas", 0);
        GameObject* box = MakeBox(w, "list", *canvas, {0, 0, 300, 1000});
        List list{box->AddComponent<LayoutGroup>(), {}};
        list.group->spacing = 10;
        list.group->childAlignment = TextAnchor::MiddleCenter;
        for (float height : {100.0f, 50.0f, 70.0f}) {
            auto* rt = w.Create("row", &box->transform())->AddComponent<RectTransform>();
            rt->sizeDelta = {200, height};
            list.rows.push_back(rt);
        }
        return list;
    };
    struct Case {
        const char* label;
        std::function<void(List&)> change;
    };
    // Each change touches one input of the arrangement: a row, the order of the rows, a setting of
    // the group, or the group's own rectangle. "nothing" is the control, where the kept
    // arrangement must still be right.
    const Case cases[] = {
        {"nothing", [](List&) {}},
        {"a row's size", [](List& l) { l.rows[1]->sizeDelta = {120, 90}; }},
        {"a row's pivot", [](List& l) { l.rows[0]->pivot = {0, 0}; }},
        {"a row moved by hand", [](List& l) { l.rows[2]->anchoredPosition = {5, 5}; }},
        {"a row switched off", [](List& l) { l.rows[0]->gameObject().SetActive(false); }},
        {"rows reordered", [](List& l) { l.rows[2]->transform().SetAsFirstSibling(); }},
        {"spacing", [](List& l) { l.group->spacing = 25; }},
        {"padding", [](List& l) { l.group->padding = {3, 4, 30, 1}; }},
        {"alignment", [](List& l) { l.group->childAlignment = TextAnchor::LowerRight; }},
        {"direction", [](List& l) { l.group->direction = LayoutDirection::Horizontal; }},
        {"fit to children", [](List& l) { l.group->fitToChildren = true; }},
        {"the group's own size", [](List& l) { l.group->GetComponent<RectTransform>()->sizeDelta = {400, 600}; }},
        {"the group's place", [](List& l) { l.group->GetComponent<RectTransform>()->anchoredPosition = {30, 40}; }},
    };
    // No rectangles are written down here; the expected values come from a second list that was
    // never arranged before its change. Each world lives in its own block, so the first is gone
    // before the second is made.
    for (const Case& c : cases) {
        std::vector<Rect> got, expected;
        {
            TestWorld w;
            List list = build(w);
            // Reading the rectangles makes the group arrange its rows once. Without this the
            // change would come before any arrangement, and both lists would be handled alike.
            for (RectTransform* rt : list.rows) rt->screenRect();  // arranged before the change
            c.change(list);
            // A row that is switched off is recorded as an empty rectangle in both lists, which
            // keeps the indices in step and leaves its unused placement out of the comparison.
            for (RectTransform* rt : list.rows)
                got.push_back(rt->gameObject().activeSelf() ? rt->screenRect() : Rect());
        }
        {
            TestWorld w;
            List list = build(w);
            c.change(list);
            for (RectTransform* rt : list.rows)
                expected.push_back(rt->gameObject().activeSelf() ? rt->screenRect() : Rect());
        }
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], expected[i]) << c.label << ", row " << i;
    }
}

// The widget hit at (150, 150) when two canvases overlap there, after each change.
TEST(UiHitTest, TopmostCanvasThenLastDrawnAmongHittableWidgets) {
    struct Scene {
        Canvas* low;
        Canvas* high;
        Image* lowBack;
        Image* lowFront;
        Image* highWidget;
    };
    struct Case {
        const char* label;
        std::function<void(Scene&)> change;
        const char* expected;  // widget name, or "" for none
    };
    // The point lies inside all three widgets: "high" covers 100 to 200, "lowBack" 0 to 300 and
    // "lowFront" 120 to 170 on both axes. So each result is decided by order and by what can be
    // hit, not by position.
    const Case cases[] = {
        {"higher sort order wins though made first", [](Scene&) {}, "high"},
        {"disabled canvas", [](Scene& s) { s.high->SetEnabled(false); }, "lowFront"},
        {"disabled widget", [](Scene& s) { s.highWidget->SetEnabled(false); }, "lowFront"},
        {"inactive object", [](Scene& s) { s.highWidget->gameObject().SetActive(false); }, "lowFront"},
        {"not a raycast target", [](Scene& s) { s.highWidget->raycastTarget = false; }, "lowFront"},
        {"group blocks no raycasts",
         [](Scene& s) { s.high->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "lowFront"},
        {"sort order changed", [](Scene& s) { s.low->sortOrder = 20; }, "lowFront"},
        {"later sibling drawn on top", [](Scene& s) {
             // The upper canvas is taken out first, since its widget would otherwise win whatever
             // the order of the siblings below it.
             s.high->SetEnabled(false);
             s.lowBack->transform().SetAsLastSibling();
         }, "lowBack"},
        {"nothing left", [](Scene& s) {
             s.high->SetEnabled(false);
             // Switching off the object takes its child widgets out too, whereas the line above
             // disables only the canvas component.
             s.low->gameObject().SetActive(false);
         }, ""},
    };
    for (const Case& c : cases) {
        TestWorld w;
        Scene s;
        // The canvas with the higher sort order is made first on purpose: if creation order
        // decided, the first case would give "lowFront".
        s.high = MakeCanvas(w, "highCanvas", 5);
        s.highWidget = MakeWidget(w, "high", *s.high, {100, 100, 100, 100});
        s.low = MakeCanvas(w, "lowCanvas", 0);
        s.lowBack = MakeWidget(w, "lowBack", *s.low, {0, 0, 300, 300});
        s.lowFront = MakeWidget(w, "lowFront", *s.low, {120, 120, 50, 50});
        c.change(s);
        // Asked straight after the change with no frame stepped, so the event system may not
        // answer from an order or a visibility noted earlier.
        Widget* hit = EventSystem::Current().RaycastWidget({150, 150});
        // A miss gives a null pointer, which is turned into an empty name to compare with the
        // "nothing left" case.
        EXPECT_EQ(hit ? hit->gameObject().name() : std::string(), c.expected) << c.label;
        // No widget reaches beyond 300, so this point must miss in every case, even where canvases
        // cover it.
        EXPECT_EQ(EventSystem::Current().RaycastWidget({1000, 1000}), nullptr) << c.label;
    }
}

// The event system keeps room for more shown canvases than a screen shows at once: one shown in play (an end
// screen over the HUD, a dialogue over both) joins the hit tests without allocating, and is hit first.
TEST(UiHitTest, CanvasesShownInPlayJoinTheHitTestsWithoutAllocating) {
    TestWorld w;
    MakeWidget(w, "hud", *MakeCanvas(w, "hudCanvas", 0), {0, 0, 400, 400});
    // Made with the screen, switched off until play shows them, each above the last.
    std::vector<Canvas*> later;
    for (int i = 0; i < 24; ++i) {
        // Sort orders run from 1 to 24 above the HUD's 0, so the canvas shown last is always the
        // one that must be hit.
        later.push_back(MakeCanvas(w, Str("canvas", i), i + 1));
        MakeWidget(w, Str("panel", i), *later.back(), {0, 0, 400, 400});
        later.back()->gameObject().SetActive(false);
    }
    w.Step();
    EventSystem& events = EventSystem::Current();
    ASSERT_NE(events.RaycastWidget({10, 10}), nullptr);  // the first hit test makes what every later one reuses
    for (int i = 0; i < 24; ++i) {
        // Showing the canvas happens outside the measured call, so only the hit test itself has to
        // do without allocating.
        later[i]->gameObject().SetActive(true);
        Widget* hit = nullptr;
        // The hit is kept in a variable outside the lambda because comparing names builds strings,
        // which could allocate and spoil the count.
        EXPECT_EQ(testing_support::AllocationsDuring([&] { hit = events.RaycastWidget({10, 10}); }), 0)
            << "with " << i + 2 << " canvases shown";
        EXPECT_EQ(hit ? hit->gameObject().name() : std::string(), Str("panel", i));
    }
}

TEST(UiHitTest, PointerOverWidgetForTouchesAndMouse) {
    TestWorld w;
    Canvas* canvas = MakeCanvas(w, "canvas", 0);
    MakeWidget(w, "panel", *canvas, {0, 0, 100, 100});
    // Finger 0 lies on the panel and finger 1 off it, while the mouse has a position of its own
    // over the panel, so each pointer must be looked up by its own id.
    Input::FeedTouchDown(0, {50, 50});
    Input::FeedTouchDown(1, {500, 500});
    Input::FeedMouseMove({10, 10});
    w.Step();
    EventSystem& events = EventSystem::Current();
    EXPECT_TRUE(events.IsPointerOverWidget(0));
    EXPECT_FALSE(events.IsPointerOverWidget(1));
    EXPECT_FALSE(events.IsPointerOverWidget(7)) << "no such finger";
    EXPECT_TRUE(events.IsPointerOverWidget(EventSystem::k_MousePointer));
    // Finger 0 hasn't moved and no frame has passed, so the answer has to come from the canvas as
    // it is now, not from the last frame.
    canvas->SetEnabled(false);
    EXPECT_FALSE(events.IsPointerOverWidget(0));
}

// The three widgets share one rule: a value is first brought into range, and listeners hear of it
// only if the result differs from the value held.
TEST(UiWidgets, ValuesStayInRangeAndChangesAreAnnounced) {
    TestWorld w;
    Canvas* canvas = MakeCanvas(w, "canvas", 0);
    auto* slider = MakeWidget<Slider>(w, "slider", *canvas, {0, 0, 100, 20});
    std::vector<float> seen;
    // Subscribed before the limits are set, so the exact list checked below also shows that
    // setting them announces nothing.
    slider->valueChanged.Subscribe([&](float v) { seen.push_back(v); });
    slider->minValue = 1;
    slider->maxValue = 5;
    slider->wholeNumbers = true;
    // With whole numbers from 1 to 5, 3.4 rounds to 3, 9 is held at 5 and -2 at 1. Then 1.2 rounds
    // to 1, which is already the value, so five calls make four announcements.
    const std::pair<float, float> set[] = {{3.4f, 3}, {9, 5}, {-2, 1}, {1.2f, 1}, {4.6f, 5}};
    for (auto [in, out] : set) {
        slider->SetValue(in);
        EXPECT_FLOAT_EQ(slider->value(), out) << in;
    }
    EXPECT_EQ(seen, (std::vector<float>{3, 5, 1, 5})) << "only changes are announced";
    slider->SetValueWithoutNotify(2);
    EXPECT_EQ(seen.size(), 4u);
    // The silent change did take effect: (2 - 1) / (5 - 1) = 0.25.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);

    auto* toggle = MakeWidget<Toggle>(w, "toggle", *canvas, {0, 0, 10, 10});
    auto* check = MakeWidget(w, "check", *toggle, {0, 0, 10, 10});
    toggle->graphic = check;
    std::vector<bool> flips;
    toggle->valueChanged.Subscribe([&](bool on) { flips.push_back(on); });
    // The recorded flips begin with false, so the toggle starts switched on and this call is a
    // real change; the same call repeated below must add nothing.
    toggle->SetIsOn(false);
    EXPECT_FALSE(check->enabled()) << "the check mark shows the state";
    toggle->SetIsOn(false);
    toggle->interactable = false;
    // Submit stands for the player's press. It is refused while the toggle is not interactable and
    // flips the state once it is again, which gives the second recorded flip.
    toggle->Submit();
    EXPECT_FALSE(toggle->isOn()) << "a toggle that is not interactable ignores the player";
    toggle->interactable = true;
    toggle->Submit();
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(flips, (std::vector<bool>{false, true}));

    auto* dropdown = MakeWidget<Dropdown>(w, "quality", *canvas, {0, 0, 10, 10});
    auto* caption = MakeWidget<Text>(w, "caption", *dropdown, {0, 0, 10, 10});
    dropdown->captionText = caption;
    dropdown->AddOptions({"Low", "Medium", "High"});
    std::vector<int> picks;
    dropdown->valueChanged.Subscribe([&](int v) { picks.push_back(v); });
    dropdown->SetValue(2);
    // Three options allow 0 to 2, so 7 becomes 2. That is the value already held, so only the
    // first pick is announced.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2) << "kept within the options";
    EXPECT_EQ(caption->text, "High");
    EXPECT_EQ(picks, std::vector<int>{2});
    // With no options left, the index goes back to 0 instead of staying at 2, and the caption must
    // not go on showing the removed "High".
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text, "");
}

// A vertical position of 1 shows the top of the content and 0 its bottom. The content is 1000 high
// in a view of 400, so it can travel 600 pixels.
TEST(UiScrollRect, NormalizedPositionMovesTheContent) {
    TestWorld w;
    Canvas* canvas = MakeCanvas(w, "canvas", 0);
    auto* scroll = MakeWidget<ScrollRect>(w, "scroll", *canvas, {100, 100, 400, 400});
    auto* content = w.Create("content", &scroll->transform())->AddComponent<RectTransform>();
    content->anchorMin = content->anchorMax = content->pivot = {0, 1};  // top-left of the view
    content->sizeDelta = {400, 1000};
    scroll->content = content;
    scroll->horizontal = false;
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "starts at the top";
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->screenRect().y, 100) << "bottom of the content at the bottom of the view";
    scroll->SetVerticalNormalizedPosition(0.5f);
    // At the top the content starts at y 500 - 1000 = -500, at the bottom at y 100. Halfway is
    // -500 + 300 = -200.
    EXPECT_FLOAT_EQ(content->screenRect().y, -200);
    // The vertical part, 3, lies beyond the top and is held at 1.
    scroll->SetNormalizedPosition({0, 3});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "clamped";
}

TEST(UiLandscapeLayout, TurningTheScreenSwapsPlacementsAndKeepsWhatIsLeftOut) {
    // Puts the screen size back even when one of the ASSERT checks below returns early. It is
    // declared before the world, so it runs after the world has been destroyed.
    struct ScreenBack {
        ~ScreenBack() { Screen::ResetForTesting(); }
    } screenBack;
    TestWorld w;
    w.Load(R"({"objects": [
      {"id": "cam", "transform": {"position": [0, 10, -20], "rotation": [50, 0, 0]},
       "components": [{"type": "Camera", "fieldOfView": 55},
        {"type": "LandscapeLayout", "viewport": [0, 0, 0.45, 1], "fieldOfView": 40, "rotation": [25, 90, 0]}]},
      {"id": "canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
      {"id": "panel", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "sizeDelta": [400, 100], "anchoredPosition": [0, 50]},
        {"type": "LandscapeLayout", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-300, 20]}]}]})");
    auto* rt = w.Find<RectTransform>("panel");
    auto* camera = w.Find<Camera>("cam");
    // These two stop the test on failure, because both pointers are dereferenced further down.
    ASSERT_NE(rt, nullptr);
    ASSERT_NE(camera, nullptr);
    int placements = 0;
    // Only the camera's layout is counted; the panel has a LandscapeLayout of its own.
    w.Find<LandscapeLayout>("cam")->placed.AddListener([&] { ++placements; });

    struct Step {
        const char* label;
        int width, height;
        Rect expectedPanel;   // screen pixels
        float viewportWidth, fieldOfView;  // of the camera
        Vector3 cameraRotation;            // Euler angles
        int placements;                    // of the camera so far
    };
    // The steps run in order in one world, and the count of placements carries over. In portrait
    // the panel's left edge is 540 - 200 = 340. In landscape its anchor is the right edge: 1920 -
    // 300 - 200 = 1420, and 2560 - 300 - 200 = 2060. The third step stays in landscape, so the
    // anchors follow the wider screen but no new placement is announced.
    const Step steps[] = {
        {"portrait as loaded", 1080, 1920, {340, 50, 400, 100}, 1.0f, 55, {50, 0, 0}, 0},
        {"landscape: the given settings, size and pivot kept", 1920, 1080, {1420, 20, 400, 100}, 0.45f, 40, {25, 90, 0}, 1},
        {"a larger landscape window: the same settings", 2560, 1440, {2060, 20, 400, 100}, 0.45f, 40, {25, 90, 0}, 1},
        {"back to portrait: the loaded placement again", 1080, 1920, {340, 50, 400, 100}, 1.0f, 55, {50, 0, 0}, 2},
    };
    for (const Step& s : steps) {
        Screen::SetSize(s.width, s.height);
        // The layouts take up the new screen size during a frame, so one has to run before
        // anything is checked.
        w.Step();
        EXPECT_EQ(rt->screenRect(), s.expectedPanel)
            << s.label << ": got " << rt->screenRect().x << ", " << rt->screenRect().y;
        EXPECT_FLOAT_EQ(camera->rect.width, s.viewportWidth) << s.label;
        EXPECT_FLOAT_EQ(camera->rect.height, 1.0f) << s.label << ": a left-out viewport part keeps its value";
        EXPECT_FLOAT_EQ(camera->fieldOfView, s.fieldOfView) << s.label;
        // Compared by distance with a small tolerance, as angles read back from a rotation need
        // not match to the last bit.
        EXPECT_LT((camera->transform().localEulerAngles() - s.cameraRotation).magnitude(), 0.01f) << s.label;
        EXPECT_EQ(camera->transform().localPosition(), Vector3(0, 10, -20)) << s.label << ": no landscape position given";
        EXPECT_EQ(placements, s.placements) << s.label;
    }
}

}  // namespace
