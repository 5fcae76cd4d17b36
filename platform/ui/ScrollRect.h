#pragma once
// A scroll view: `content` moves inside `viewport` (or this object's rectangle) by dragging or by setting the
// normalised position (0..1 per axis; vertical 1 is the top, horizontal 0 the left edge). An axis scrolls only
// when enabled and when the content is larger than the viewport; a change raises `valueChanged`.
#include "platform/engine/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widget.h"

namespace engine {

class ScrollRect : public Widget, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Settings.
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    Event<Vector2> valueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData&) override {}

private:
    Rect ViewRect() const;
    Vector2 Overflow() const;  // content size beyond the viewport, canvas units, per axis (>= 0)
};

}  // namespace engine
