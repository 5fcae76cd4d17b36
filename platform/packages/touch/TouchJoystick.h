#pragma once
// The on-screen joystick of the touch controls: a finger pressed on it and dragged sets the axes
// `horizontalAxis` and `verticalAxis` (-1..1, the offset from the centre over the radius, at most 1 long) until
// it lifts; two taps in quick succession on the same side of the stick tap the dodge button of that side.
//
// The knob (a child rectangle, optional) follows the finger, so the player sees the stick move.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"

namespace engine {
class RectTransform;
}

namespace touchcontrols {

class TouchJoystick : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IDragHandler {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string dodgeLeftButton = "DodgeLeft";
    std::string dodgeRightButton = "DodgeRight";
    float doubleTapTime = 0.35f;   // unscaled seconds between the two presses of a double tap
    float sideThreshold = 0.25f;   // a press this far (of the radius) left or right of the centre picks a side
    engine::Ref<engine::RectTransform> knob;

    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    // Claims the press so the event system keeps dragging it (a drag of something not pressed ends the press).
    void OnPointerClick(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& event) override;

    engine::Vector2 value() const { return m_value; }

private:
    void Set(engine::Vector2 screenPoint);
    void Reset();

    engine::Vector2 m_value;
    bool m_held = false;
    int m_pointer = 0;
    float m_lastTapTime = -1000;
    int m_lastTapSide = 0;
};

}  // namespace touchcontrols
