// Every shipped scene on phone and desktop screens, portrait and landscape: each canvas, shown alone, keeps its
// interactive widgets on the screen and apart, so every button can be reached by a finger.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "menus/MenuTestSupport.h"
#include "support/TestWorld.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"

using namespace engine;
using menus_testing::MenuSession;

namespace {

// Loads each shipped scene at four screen sizes and checks where its usable widgets end up. For
// each root canvas a ShowAlone guard isolates it, the live Selectables are collected and tested
// against the screen edges, and then every pair is tested for overlap. Cut supplies the rectangle
// intersections for both clipping and overlap.
struct ScreenSize {
    int width, height;
};
constexpr ScreenSize k_Sizes[] = {{360, 640}, {1080, 1920}, {1280, 720}, {2560, 1440}};
constexpr float k_Slack = 0.5f;  // pixels of rounding

std::string Describe(const Widget& w) {
    const Rect r = w.screenRect();
    return Str("'", w.gameObject().fileId().empty() ? w.gameObject().name() : w.gameObject().fileId(), "' at (", r.x,
               ", ", r.y, ") ", r.width, "x", r.height);
}

// Intersection of two rectangles. Clamping at zero matters: x spans 0..10 and 20..30 give 10 - 20
// = -10, and two such negative sides would multiply to a positive area in the overlap check.
Rect Cut(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Shows `canvas` alone (its objects active, every other canvas off) for the duration of the check.
class ShowAlone {
public:
    // Records every canvas switch and the active flag of the canvas object and all its ancestors
    // before changing anything. The ancestors are switched on too, since an inactive parent would
    // keep the canvas hidden.
    ShowAlone(World& world, Canvas& canvas) {
        for (Canvas* c : world.FindObjectsOfType<Canvas>(true)) m_enabled[c] = c->enabled();
        for (Transform* t = &canvas.transform(); t; t = t->parent()) m_active.emplace_back(&t->gameObject(), t->gameObject().activeSelf());
        for (auto& [c, on] : m_enabled) c->SetEnabled(false);
        for (auto& [o, on] : m_active) o->SetActive(true);
        // Canvases nested in this one keep their own switch.
        for (auto& [c, on] : m_enabled)
            if (c == &canvas || c->transform().IsChildOf(canvas.transform())) c->SetEnabled(c == &canvas || on);
    }
    // m_active was filled from the canvas upwards, so walking it backwards restores the topmost
    // ancestor first.
    ~ShowAlone() {
        for (auto it = m_active.rbegin(); it != m_active.rend(); ++it) it->first->SetActive(it->second);
        for (auto& [c, on] : m_enabled) c->SetEnabled(on);
    }

private:
    // Raw pointers: the canvases and objects must outlive the guard, so no scene may be loaded
    // while it exists.
    std::map<Canvas*, bool> m_enabled;
    std::vector<std::pair<GameObject*, bool>> m_active;
};

class SceneLayout : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneLayout, InteractiveWidgetsStayOnTheScreenAndApart) {
    for (ScreenSize size : k_Sizes) {
        SCOPED_TRACE(Str(GetParam(), " at ", size.width, "x", size.height));
        MenuSession s(GetParam(), size.width, size.height);
        s.Step();
        const Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
        std::vector<Canvas*> roots;
        // Nested canvases are skipped because they are checked together with their root.
        for (Canvas* c : s.world().FindObjectsOfType<Canvas>(true))
            if (c->rootCanvas() == c) roots.push_back(c);
        for (Canvas* canvas : roots) {
            // Lives for one pass of the loop, so the scene is back in its own state before the
            // next canvas is shown.
            ShowAlone shown(s.world(), *canvas);
            std::vector<Selectable*> live;
            for (Selectable* w : canvas->gameObject().GetComponentsInChildren<Selectable>()) {
                if (!w->IsInteractable() || !w->isRaycastable()) continue;
                Rect r = w->screenRect();
                // Only the part inside the clip counts, so a row scrolled partly out of a list
                // does not fail the screen check.
                if (std::optional<Rect> clip = w->clipRect()) r = Cut(r, *clip);
                if (r.width < 1 || r.height < 1) continue;  // scrolled out of its view
                EXPECT_TRUE(r.x >= -k_Slack && r.y >= -k_Slack && r.xMax() <= screen.width + k_Slack &&
                            r.yMax() <= screen.height + k_Slack)
                    << Describe(*w) << " reaches off the screen";
                live.push_back(w);
            }
            for (std::size_t i = 0; i < live.size(); ++i)
                for (std::size_t j = i + 1; j < live.size(); ++j) {
                    const Transform &a = live[i]->transform(), &b = live[j]->transform();
                    // A widget placed inside another overlaps it by design.
                    if (a.IsChildOf(b) || b.IsChildOf(a)) continue;
                    const Rect both = Cut(live[i]->visibleRect(), live[j]->visibleRect());
                    // Less than one square pixel is taken as touching edges, not as an overlap.
                    EXPECT_LT(both.width * both.height, 1.0f) << Describe(*live[i]) << " overlaps " << Describe(*live[j]);
                }
        }
    }
}

// The scene name becomes the test name, so it must be unique and made of characters that
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Shipped, SceneLayout, ::testing::ValuesIn(testing_support::ShippedSceneNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
