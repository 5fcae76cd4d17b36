/*
 * Answers where a widget is, how much of it shows and whether a pointer could hit it. Nothing is
 * cached: each query climbs the object hierarchy again for the canvas, scroll views or canvas
 * groups. visibleRect and isRaycastable both build on isDrawn, so a widget without a shown canvas
 * is neither visible nor hittable.
 */
#include "platform/ui/Widget.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace engine {

BW_COMPONENT(Widget, "Widget") { t.Setting("raycastTarget", &Widget::raycastTarget); }

BW_COMPONENT(Graphic, "Graphic") {
    t.Base<Widget>();
    t.Setting("color", &Graphic::color);
}

RectTransform* Widget::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Widget::canvas() const { return GetComponentInParent<Canvas>(); }

Rect Widget::screenRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->screenRect() : Rect{};
}

namespace {
Rect IntersectRects(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Clamping keeps disjoint rectangles from giving a negative size: spans 0..10 and 20..30 give
    // x 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

std::optional<Rect> Widget::clipRect() const {
    std::optional<Rect> clip;
    const Transform& self = transform();
    // Starts at the parent, so a scroll view is not clipped by its own viewport.
    for (const Transform* t = self.parent(); t; t = t->parent()) {
        auto* scroll = t->gameObject().GetComponent<ScrollRect>();
        if (!scroll || !scroll->content) continue;
        const Transform& content = scroll->content->transform();
        // Being below a scroll view is not enough: a widget outside its content, such as a scroll
        // bar beside it, stays unclipped by it.
        if (&self != &content && !self.IsChildOf(content)) continue;
        const Rect view = scroll->viewport ? scroll->viewport->screenRect() : scroll->screenRect();
        // The first view is taken as it is, because an unset clip means unlimited, not empty.
        clip = clip ? IntersectRects(*clip, view) : view;
    }
    return clip;
}

Rect Widget::visibleRect() const {
    if (!isDrawn() || !rectTransform()) return {};
    Rect r = IntersectRects(screenRect(), {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    if (std::optional<Rect> clip = clipRect()) r = IntersectRects(r, *clip);
    return r;
}

bool Widget::isDrawn() const {
    if (!isActiveAndEnabled()) return false;
    Canvas* c = canvas();
    return c && c->isShown();
}

// Does not consult clipRect, so a widget scrolled out of its viewport can still return true.
bool Widget::isRaycastable() const {
    if (!raycastTarget || !rectTransform() || !isDrawn()) return false;
    // A rectangle without width or height covers no point, though its edges meet at its centre.
    const Rect r = screenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->isActiveAndEnabled()) continue;
        if (!group->blocksRaycasts) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

// Active groups multiply, so two nested groups at 0.5 give 0.25. A group with ignoreParentGroups
// counts itself and then ends the climb.
float Widget::groupAlpha() const {
    float alpha = 1.0f;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->isActiveAndEnabled()) continue;
        alpha *= group->alpha;
        if (group->ignoreParentGroups) break;
    }
    return alpha;
}

}  // namespace engine
