#pragma once
// One on-screen button of the touch controls, named for queries: held while a finger (or the mouse) presses it,
// and fed too by a key of the engine input mapped to it, by a click of a UI Button on its object (a tap: Return
// on a selected button, say) and by scene-bound calls of Press, Release and Tap.
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"

namespace touchcontrols {

class TouchButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    std::string buttonName;
    // Engine key name ("e", "Space", ...) that works the button too; empty for none.
    std::string key;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

    void Press();
    void Release();
    void Tap();

private:
    int m_pointer = 0;
    bool m_pointerDown = false;
    // The frame a pointer last let go: the click of a UI Button that follows in the same frame is that same
    // press, not a second one.
    std::uint64_t m_pointerReleasedFrame = UINT64_MAX;
};

}  // namespace touchcontrols
