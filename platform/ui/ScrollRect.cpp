/*
 * Converts between the content's place on the screen and a 0..1 position per axis, working from
 * the two screen rectangles and storing no scroll position of its own. Dragging and the
 * single-axis setters go through SetNormalizedPosition, which clamps, moves the content and raises
 * valueChanged. The horizontal and vertical switches are checked only in OnDrag, so code can still
 * scroll an axis closed to dragging.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/engine/Engine.h"

namespace engine {

BW_COMPONENT(ScrollRect, "ScrollRect") {
    t.Base<Widget>();
    t.Setting("content", &ScrollRect::content);
    t.Setting("viewport", &ScrollRect::viewport);
    t.Setting("horizontal", &ScrollRect::horizontal);
    t.Setting("vertical", &ScrollRect::vertical);
    t.Property("normalizedPosition", &ScrollRect::normalizedPosition);
    t.Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
    t.Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}

Rect ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.get()) return v->screenRect();
    return screenRect();
}

Vector2 ScrollRect::Overflow() const {
    RectTransform* c = content.get();
    if (!c) return {0, 0};
    const Rect cr = c->screenRect(), vr = ViewRect();
    return {std::fmax(0.0f, cr.width - vr.width), std::fmax(0.0f, cr.height - vr.height)};
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    if (!c) return {0, 0};
    const Rect cr = c->screenRect(), vr = ViewRect();
    // 0 when the content's left / bottom edge is at the view's, 1 when its right / top edge is.
    auto axis = [](float viewMin, float contentMin, float overflow) {
        // With nothing to scroll there is no range to divide by, so the result is one of the two
        // ends.
        if (overflow <= 0) return viewMin > contentMin ? 1.0f : 0.0f;
        return (viewMin - contentMin) / overflow;
    };
    const Vector2 over = Overflow();
    return {axis(vr.x, cr.x, over.x), axis(vr.y, cr.y, over.y)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 before = normalizedPosition();
    const Vector2 over = Overflow();
    const Rect cr = c->screenRect(), vr = ViewRect();
    Vector2 move{0, 0};
    // Inverse of normalizedPosition: with the view's left edge at 0, an overflow of 200 and
    // position 0.25, the content's left edge belongs at -50. An axis without overflow keeps a zero
    // move.
    if (over.x > 0) move.x = (vr.x - Mathf::Clamp01(position.x) * over.x) - cr.x;
    if (over.y > 0) move.y = (vr.y - Mathf::Clamp01(position.y) * over.y) - cr.y;
    if (move.x == 0 && move.y == 0) return;
    c->SetScreenPosition(c->screenPosition() + move);
    const Vector2 now = normalizedPosition();
    if (!(now == before)) valueChanged.Raise(now);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::OnBeginDrag(PointerEventData&) {}

void ScrollRect::OnDrag(PointerEventData& event) {
    // The content follows the finger: dragging up shows what is further down.
    const Vector2 over = Overflow();
    Vector2 n = normalizedPosition();
    // Moving the content right lowers the position: a delta of 50 over an overflow of 200
    // subtracts 0.25. The result may leave 0..1 because SetNormalizedPosition clamps it.
    if (horizontal && over.x > 0) n.x -= event.delta.x / over.x;
    if (vertical && over.y > 0) n.y -= event.delta.y / over.y;
    SetNormalizedPosition(n);
}

}  // namespace engine
