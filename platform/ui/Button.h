#pragma once
// A push button: a click (press and release over it, or Return while selected) invokes `onClick` (bindings made
// in the scene, then listeners added in code) when the button is interactable. Click() is the same as a player's
// click, for scene events and the input script ("#id/Button" method "Click"). A click plays the scene's
// ButtonClickSound first.
#include "platform/engine/SceneEvent.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    // Settings.
    SceneEvent onClick;

    // Clicks the button when it is interactable; returns whether it did.
    bool Click();
    void Press() { Click(); }
    int clickCount() const { return m_clicks; }

    void OnPointerClick(PointerEventData& event) override;
    void Submit() override { Click(); }

private:
    int m_clicks = 0;
};

}  // namespace engine
