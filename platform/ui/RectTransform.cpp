/*
 * Works out a widget's screen rectangle on demand from its anchors, without storing the result.
 * screenRect asks ParentRect for the enclosing rectangle, which calls screenRect on the nearest
 * ancestor that has one, until a root canvas or the screen itself ends the chain. Sizes and
 * offsets are in canvas units and become pixels through canvasScale. The setters go the other way,
 * correcting the stored settings by the difference from the current result.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {

BW_COMPONENT(RectTransform, "RectTransform") {
    t.Setting("anchorMin", &RectTransform::anchorMin);
    t.Setting("anchorMax", &RectTransform::anchorMax);
    t.Setting("pivot", &RectTransform::pivot);
    t.Setting("sizeDelta", &RectTransform::sizeDelta);
    t.Setting("anchoredPosition", &RectTransform::anchoredPosition);
    t.Property("screenRect", &RectTransform::screenRect);
}

namespace {
Rect ScreenArea() { return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// A canvas nested in another is not a root and is placed by its anchors like any other rectangle.
bool IsRootCanvas(const RectTransform& rt) {
    if (!rt.GetComponent<Canvas>()) return false;
    Transform* up = rt.transform().parent();
    return !up || !up->gameObject().GetComponentInParent<Canvas>();
}

Vector2 Scale2(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {s.x, s.y};
}
}  // namespace

// Ancestors without a RectTransform are skipped.
RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

float RectTransform::canvasScale() const {
    Canvas* canvas = GetComponentInParent<Canvas>();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

Rect RectTransform::ParentRect() const {
    Transform* up = transform().parent();
    // A group on the direct parent arranges first, as it may resize the parent's rectangle, which
    // is read next.
    if (up)
        if (auto* group = up->gameObject().GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled())
            group->Arrange();
    RectTransform* parent = parentRect();
    return parent ? parent->screenRect() : ScreenArea();
}

Rect RectTransform::screenRect() const {
    if (IsRootCanvas(*this)) return ScreenArea();
    // Has to come before the anchors are read: arranging the parent's group can rewrite this
    // object's own settings.
    const Rect p = ParentRect();
    const float s = canvasScale();
    const Vector2 own = Scale2(transform());
    Transform* up = transform().parent();
    const Vector2 inherited = up ? Scale2(*up) : Vector2{1, 1};
    Rect out;
    float* origin[2] = {&out.x, &out.y};
    float* extent[2] = {&out.width, &out.height};
    const float pOrigin[2] = {p.x, p.y}, pSize[2] = {p.width, p.height};
    const float aMin[2] = {anchorMin.x, anchorMin.y}, aMax[2] = {anchorMax.x, anchorMax.y};
    const float piv[2] = {pivot.x, pivot.y}, delta[2] = {sizeDelta.x, sizeDelta.y};
    const float pos[2] = {anchoredPosition.x, anchoredPosition.y};
    const float ownScale[2] = {own.x, own.y}, parentScale[2] = {inherited.x, inherited.y};
    // With all object scales 1, a parent from 0 to 400, anchors 0.25 and 0.75, a delta of 20 and a
    // canvas scale of 2, lo is 100, hi 300 and the size 200 + 40 = 240. A pivot of 0.5 and a
    // position of 10 put the pivot at 220, so the origin is 100.
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = pOrigin[axis] + aMin[axis] * pSize[axis];
        const float hi = pOrigin[axis] + aMax[axis] * pSize[axis];
        // Sizes in canvas units follow this object's scale; the span of the anchors already carries the parent's.
        const float size = ((hi - lo) / (parentScale[axis] != 0 ? parentScale[axis] : 1.0f) + delta[axis] * s) *
                           ownScale[axis];
        // The object's own scale is left out here, so scaling it grows the rectangle around a
        // fixed pivot.
        const float pivotAt = lo + (hi - lo) * piv[axis] + pos[axis] * s * parentScale[axis];
        *origin[axis] = pivotAt - piv[axis] * size;
        *extent[axis] = size;
    }
    return out;
}

Vector2 RectTransform::screenPosition() const {
    Rect r = screenRect();
    return {r.x + pivot.x * r.width, r.y + pivot.y * r.height};
}

// Moves the pivot to the point. With a canvas scale of 2 and an inherited scale of 1, 30 pixels
// add 15 units; an axis scaled to zero stays as it is.
void RectTransform::SetScreenPosition(Vector2 screenPoint) {
    const Vector2 move = screenPoint - screenPosition();
    Transform* up = transform().parent();
    const Vector2 inherited = up ? Scale2(*up) : Vector2{1, 1};
    const float s = canvasScale();
    anchoredPosition.x += inherited.x * s != 0 ? move.x / (inherited.x * s) : 0.0f;
    anchoredPosition.y += inherited.y * s != 0 ? move.y / (inherited.y * s) : 0.0f;
}

// In canvas units and without the object's own scale, unlike the extent from screenRect.
Vector2 RectTransform::size() const {
    const Rect p = ParentRect();
    const float s = canvasScale();
    return {(anchorMax.x - anchorMin.x) * p.width / s + sizeDelta.x, (anchorMax.y - anchorMin.y) * p.height / s + sizeDelta.y};
}

void RectTransform::SetSize(Vector2 wanted) {
    const Vector2 now = size();
    // Keeps the anchors: a span of 200 with a delta of 50 measures 250, so asking for 300 makes
    // the delta 100.
    sizeDelta = sizeDelta + (wanted - now);
}

}  // namespace engine
