/*
 * Maps a pointer position to a fraction of the widget's rectangle, then to a value in the range,
 * and reports changes. Pointer input and SetNormalizedValue both end in SetValue, the one path
 * that raises events. The stored number is constrained again on each read, so later edits to the
 * range or to wholeNumbers take effect without another set.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace engine {

BW_ENUM(SliderDirection, "SliderDirection",
        {{"LeftToRight", SliderDirection::LeftToRight},
         {"RightToLeft", SliderDirection::RightToLeft},
         {"BottomToTop", SliderDirection::BottomToTop},
         {"TopToBottom", SliderDirection::TopToBottom}});

BW_COMPONENT(Slider, "Slider") {
    t.Base<Selectable>();
    t.Setting("minValue", &Slider::minValue);
    t.Setting("maxValue", &Slider::maxValue);
    t.Setting("wholeNumbers", &Slider::wholeNumbers);
    t.Setting("direction", &Slider::direction);
    // The stored value is read back through value(), so a file may list it before its range.
    t.Accessor("value", &Slider::value, &Slider::SetValueWithoutNotify);
    t.Setting("onValueChanged", &Slider::onValueChanged);
    t.Property("normalizedValue", &Slider::normalizedValue);
    t.Method("SetValue", &Slider::SetValue);
}

float Slider::Constrain(float v) const {
    // Sorting the bounds lets minValue exceed maxValue, which gives a slider that runs backwards.
    const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Constrain(m_value); }

void Slider::SetValueWithoutNotify(float v) { m_value = v; }

void Slider::SetValue(float v) {
    // Compares constrained values, so pushing past an end already reached raises nothing.
    const float before = value();
    m_value = Constrain(v);
    const float now = value();
    if (now == before) return;
    onValueChanged.Invoke(Json(now));
    valueChanged.Raise(now);
}

float Slider::normalizedValue() const {
    // A range without extent has no fraction to compute, so it reads as 0.
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float normalized) {
    // Uses the bounds unsorted: from 10 to 0, a fraction of 0.25 gives 7.5.
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(normalized)));
}

void Slider::SetFromPointer(Vector2 position) {
    if (!IsInteractable()) return;
    const Rect r = screenRect();
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight: t = r.width > 0 ? (position.x - r.x) / r.width : 0; break;
        // Measured from the edge where the value is minValue: for a rectangle from x 100 to 300, a
        // pointer at 250 gives 0.25. A pointer outside gives a fraction beyond 0..1, which
        // SetNormalizedValue clamps.
        case SliderDirection::RightToLeft: t = r.width > 0 ? (r.xMax() - position.x) / r.width : 0; break;
        case SliderDirection::BottomToTop: t = r.height > 0 ? (position.y - r.y) / r.height : 0; break;
        case SliderDirection::TopToBottom: t = r.height > 0 ? (r.yMax() - position.y) / r.height : 0; break;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& event) { SetFromPointer(event.position); }
void Slider::OnDrag(PointerEventData& event) { SetFromPointer(event.position); }

}  // namespace engine
