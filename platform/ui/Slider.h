#pragma once
// A value between minValue and maxValue set by dragging a handle along the widget (or by code). The value is
// always clamped to the range (and rounded when wholeNumbers); a change raises `onValueChanged` (scene
// bindings get the value as their argument unless they bind one) and `valueChanged`.
#include "platform/engine/Event.h"
#include "platform/engine/SceneEvent.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    // Settings.
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    SceneEvent onValueChanged;
    Event<float> valueChanged;

    float value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

private:
    float Constrain(float v) const;
    void SetFromPointer(Vector2 position);

    float m_value = 0.0f;
};

}  // namespace engine
