#include "platform/ui/Widget.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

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

bool Widget::isDrawn() const {
    if (!isActiveAndEnabled()) return false;
    Canvas* c = canvas();
    return c && c->isShown();
}

bool Widget::isRaycastable() const {
    if (!raycastTarget || !rectTransform() || !isDrawn()) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->isActiveAndEnabled()) continue;
        if (!group->blocksRaycasts) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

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
