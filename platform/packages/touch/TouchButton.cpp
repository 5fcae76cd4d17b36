#include "platform/packages/touch/TouchButton.h"

#include "platform/packages/touch/TouchInput.h"
#include "platform/ui/Button.h"

namespace touchcontrols {

BW_COMPONENT(TouchButton, "touchcontrols.TouchButton") {
    t.Setting("buttonName", &TouchButton::buttonName);
    t.Setting("key", &TouchButton::key);
    t.Method("Press", &TouchButton::Press);
    t.Method("Release", &TouchButton::Release);
    t.Method("Tap", &TouchButton::Tap);
}

void TouchButton::OnCreate() {
    // A scene event keeps its listeners for its button's life, so the listener holds this component weakly.
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<TouchButton> self(this);
        button->onClick.AddListener([self] {
            if (self && self->isActiveAndEnabled()) self->Tap();
        });
    }
}

void TouchButton::OnEnable() { TouchInput::Current().Add(*this); }

void TouchButton::OnDisable() {
    if (auto* input = engine::World::Current().System<TouchInput>()) input->Remove(*this);
}

void TouchButton::Press() { TouchInput::Current().Press(buttonName); }
void TouchButton::Release() { TouchInput::Current().Release(buttonName); }
void TouchButton::Tap() { TouchInput::Current().Tap(buttonName); }

}  // namespace touchcontrols
