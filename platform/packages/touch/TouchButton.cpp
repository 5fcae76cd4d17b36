#include "platform/packages/touch/TouchButton.h"

#include <utility>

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
            if (self && self->isActiveAndEnabled() && self->m_pointerReleasedFrame != engine::Time::frameCount())
                self->Tap();
        });
    }
}

void TouchButton::OnEnable() { TouchInput::Current().Add(*this); }

void TouchButton::OnDisable() {
    auto* input = engine::World::Current().System<TouchInput>();
    if (!input) return;
    input->Remove(*this);
    // A finger on a button that disappears lets go of it.
    if (std::exchange(m_pointerDown, false)) input->Release(buttonName);
}

void TouchButton::OnPointerDown(engine::PointerEventData& event) {
    if (m_pointerDown) return;  // a second finger on a held button changes nothing
    m_pointerDown = true;
    m_pointer = event.pointerId;
    Press();
}

void TouchButton::OnPointerUp(engine::PointerEventData& event) {
    if (!m_pointerDown || event.pointerId != m_pointer) return;
    m_pointerDown = false;
    m_pointerReleasedFrame = engine::Time::frameCount();
    Release();
}

void TouchButton::Press() { TouchInput::Current().Press(buttonName); }
void TouchButton::Release() { TouchInput::Current().Release(buttonName); }
void TouchButton::Tap() { TouchInput::Current().Tap(buttonName); }

}  // namespace touchcontrols
