/*
 * Turns the press and drag of one finger into two axis values held by TouchInput, and spots double
 * taps. OnPointerDown claims the pointer and checks for a tap pair; it and OnDrag pass positions
 * to Set, while lifting the finger or disabling the component ends in Reset, which zeroes both
 * axes.
 */
#include "platform/packages/touch/TouchJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/packages/touch/TouchInput.h"
#include "platform/ui/RectTransform.h"

namespace touchcontrols {

BW_COMPONENT(TouchJoystick, "touchcontrols.TouchJoystick") {
    t.Setting("horizontalAxis", &TouchJoystick::horizontalAxis);
    t.Setting("verticalAxis", &TouchJoystick::verticalAxis);
    t.Setting("dodgeLeftButton", &TouchJoystick::dodgeLeftButton);
    t.Setting("dodgeRightButton", &TouchJoystick::dodgeRightButton);
    t.Setting("doubleTapTime", &TouchJoystick::doubleTapTime);
    t.Setting("sideThreshold", &TouchJoystick::sideThreshold);
    t.Setting("knob", &TouchJoystick::knob);
    t.Property("value", &TouchJoystick::value);
}

void TouchJoystick::OnPointerDown(engine::PointerEventData& event) {
    if (m_held) return;  // one finger works the stick
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    m_held = true;
    m_pointer = event.pointerId;
    engine::Rect r = rect->screenRect();
    // Half the shorter side; the floor of 1 keeps the divisions below from dividing by zero on a
    // collapsed rectangle.
    float radius = std::max(1.0f, std::min(r.width, r.height) / 2);
    float x = (event.position.x - r.center().x) / radius;
    // With radius 100 and threshold 0.25, a press 30 right of centre gives x = 0.3 and side 1,
    // while one 10 right gives 0.1 and side 0.
    int side = x >= sideThreshold ? 1 : x <= -sideThreshold ? -1 : 0;
    float now = engine::Time::unscaledTime();
    // The time runs from press to press. A centre press goes to the else branch and stores side 0,
    // so left, centre, left is no pair.
    if (side != 0 && side == m_lastTapSide && now - m_lastTapTime <= doubleTapTime) {
        TouchInput::Current().Tap(side > 0 ? dodgeRightButton : dodgeLeftButton);
        m_lastTapSide = 0;  // a third tap starts a new pair
    } else {
        m_lastTapSide = side;
        m_lastTapTime = now;
    }
    Set(event.position);
}

void TouchJoystick::OnDrag(engine::PointerEventData& event) {
    if (m_held && event.pointerId == m_pointer) Set(event.position);
}

void TouchJoystick::OnPointerUp(engine::PointerEventData& event) {
    if (m_held && event.pointerId == m_pointer) Reset();
}

void TouchJoystick::OnDisable() {
    if (m_held) Reset();
}

void TouchJoystick::Set(engine::Vector2 screenPoint) {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::Rect r = rect->screenRect();
    float radius = std::max(1.0f, std::min(r.width, r.height) / 2);
    engine::Vector2 offset = (screenPoint - r.center()) / radius;
    // Only offsets beyond the rim are shortened: (1.2, 1.6) has length 2 and becomes (0.6, 0.8).
    if (offset.magnitude() > 1) offset = offset.normalized();
    m_value = offset;
    TouchInput& input = TouchInput::Current();
    input.SetAxis(horizontalAxis, offset.x);
    input.SetAxis(verticalAxis, offset.y);
    // Back to screen length, then into canvas units: fully right at radius 100 and canvas scale 2
    // puts the knob at x = 50.
    if (knob) knob->anchoredPosition = offset * (radius / std::max(rect->canvasScale(), 1e-6f));
}

void TouchJoystick::Reset() {
    m_held = false;
    m_value = {};
    // Looked up directly because TouchInput::Current throws when the world has no controls, and
    // the knob must still be centred then.
    if (auto* input = engine::World::Current().System<TouchInput>()) {
        input->SetAxis(horizontalAxis, 0);
        input->SetAxis(verticalAxis, 0);
    }
    if (knob) knob->anchoredPosition = {};
}

}  // namespace touchcontrols
