#pragma once
// Base of the widgets the player operates (buttons, toggles, sliders, drop-downs): whether it reacts at all
// (`interactable`, and every CanvasGroup above it interactable) and its keyboard navigation neighbours.
#include "platform/engine/Object.h"
#include "platform/ui/Widget.h"

namespace engine {

class Selectable : public Widget {
public:
    // Settings.
    bool interactable = true;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;

    // interactable, enabled on an active object, and no CanvasGroup above it turning interaction off.
    bool IsInteractable() const;
    // Makes this the event system's selection (keyboard navigation starts here).
    void Select();
    // The player confirmed this widget with the keyboard.
    virtual void Submit() {}
};

}  // namespace engine
