/*
 * Finds where a finger can land on a widget and feeds the matching touch events to the engine
 * input. The queries build on each other: a raycastable widget gives a visible rectangle, a
 * fraction of that gives a point, and a raycast there confirms that the touch reaches the object.
 * Tap steps the session itself, while after Press or PressAt the caller must step the frames and
 * later pass the returned finger id to Release.
 */
#include "app/autoplay/ScreenInput.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Widget.h"

namespace app {

using engine::Rect;
using engine::Vector2;

namespace {
const engine::Widget* TouchableWidget(const engine::GameObject& object) {
    // An object may carry several components; the first widget among them that accepts raycasts
    // stands for it.
    for (const auto& c : object.components())
        if (auto* w = dynamic_cast<const engine::Widget*>(c.get()); w && w->isRaycastable()) return w;
    return nullptr;
}
}  // namespace

std::optional<Rect> ScreenInput::VisibleRect(const engine::GameObject& object) {
    const engine::Widget* widget = TouchableWidget(object);
    if (!widget) return std::nullopt;
    // On the screen and inside the scroll views it lies in; less than a pixel across is nothing a finger can
    // land on.
    const Rect r = widget->visibleRect();
    if (r.width < 1 || r.height < 1) return std::nullopt;
    return r;
}

std::optional<Vector2> ScreenInput::TouchPoint(const engine::GameObject& object, Vector2 fraction) {
    std::optional<Rect> r = VisibleRect(object);
    if (!r) return std::nullopt;
    // For a rectangle starting at x = 100 and 200 wide, a fraction of 0.25 gives x = 150.
    Vector2 p{r->x + r->width * fraction.x, r->y + r->height * fraction.y};
    engine::Widget* hit = engine::EventSystem::Current().RaycastWidget(p);
    if (!hit) return std::nullopt;
    const engine::Transform& t = hit->transform();
    // A hit on a descendant counts as well, such as a label lying on top of its button.
    if (&t != &object.transform() && !t.IsChildOf(object.transform())) return std::nullopt;  // covered
    return p;
}

// Repeats the stages of TouchPoint in order, so the first one to fail names the reason. Only the
// centre is tried: a widget covered there is reported as covered even if its edges are free.
std::string ScreenInput::WhyNotTouchable(const engine::GameObject& object) {
    if (!TouchableWidget(object)) return "it is not shown";
    if (!VisibleRect(object)) return "its rectangle on the screen is empty";
    if (!TouchPoint(object)) return "another widget covers it";
    return "";
}

bool ScreenInput::Tap(const engine::GameObject& widget) {
    int finger = Press(widget);
    if (finger < 0) return false;
    // Down and up each get a frame of their own, so the game sees the finger held before it is
    // lifted.
    m_session.Step();
    Release(finger);
    m_session.Step();
    return true;
}

int ScreenInput::Press(const engine::GameObject& widget, Vector2 fraction) {
    std::optional<Vector2> at = TouchPoint(widget, fraction);
    if (!at) return -1;
    return PressAt(*at);
}

int ScreenInput::PressAt(Vector2 screenPoint) {
    int finger = engine::Input::FreeFingerId();
    engine::Input::FeedTouchDown(finger, screenPoint);
    return finger;
}

void ScreenInput::Move(int finger, Vector2 screenPoint) { engine::Input::FeedTouchMove(finger, screenPoint); }

void ScreenInput::Release(int finger) { engine::Input::FeedTouchUp(finger); }

}  // namespace app
