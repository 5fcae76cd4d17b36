#include "platform/packages/touch/TouchInput.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/packages/touch/TouchButton.h"

namespace touchcontrols {

// After the engine input, whose frame state must be final when mapped keys are read.
BW_WORLD_SYSTEM(TouchInput, 150);

namespace {
// Room for every button, axis and enabled TouchButton of a scene's controls, kept for the world's life.
constexpr std::size_t k_TouchInputReserved = 32;
}  // namespace

TouchInput::TouchInput(engine::World&) {
    m_buttons.reserve(k_TouchInputReserved);
    m_axes.reserve(k_TouchInputReserved);
    m_sources.reserve(k_TouchInputReserved);
}

TouchInput& TouchInput::Current() {
    TouchInput* input = engine::World::Current().System<TouchInput>();
    if (!input) throw engine::EngineError("no touch controls in this world");
    return *input;
}

bool TouchInput::GetButton(std::string_view name) { return Current().Held(name); }
bool TouchInput::GetButtonDown(std::string_view name) { return Current().Down(name); }
bool TouchInput::GetButtonUp(std::string_view name) { return Current().Up(name); }

float TouchInput::GetAxis(std::string_view name) { return Current().Axis(name); }

float TouchInput::Axis(std::string_view name) const {
    const float* value = Lookup(m_axes, name);
    return value ? *value : 0.0f;
}

bool TouchInput::Held(std::string_view name) const {
    const State* s = Find(name);
    return s && s->held;
}
bool TouchInput::Down(std::string_view name) const {
    const State* s = Find(name);
    return s && s->down;
}
bool TouchInput::Up(std::string_view name) const {
    const State* s = Find(name);
    return s && s->up;
}

void TouchInput::Press(std::string_view name) {
    State& s = At(name);
    if (!m_inFrame) {
        s.pendingDown = true;
        return;
    }
    if (s.held) return;
    s.held = true;
    s.down = true;
    s.releaseAtEnd = false;
}

void TouchInput::Release(std::string_view name) {
    State& s = At(name);
    if (!m_inFrame) {
        s.pendingUp = true;
        return;
    }
    if (!s.held) return;
    // Pressed in this very frame: it stays held until the frame ends, so every query of the frame sees it.
    if (s.down)
        s.releaseAtEnd = true;
    else
        s.held = false;
    s.up = true;
}

void TouchInput::Tap(std::string_view name) {
    Press(name);
    Release(name);
}

void TouchInput::Add(TouchButton& button) {
    Remove(button);
    m_sources.emplace_back(&button);
}

void TouchInput::Remove(TouchButton& button) {
    std::erase_if(m_sources, [&](const engine::Ref<TouchButton>& b) { return !b || b.get() == &button; });
}

void TouchInput::BeforeFrame() {
    m_inFrame = true;
    for (auto& [name, s] : m_buttons) {
        bool down = std::exchange(s.pendingDown, false);
        bool up = std::exchange(s.pendingUp, false);
        if (down) Press(name);
        if (up) Release(name);
    }
    // Press and Release never change the list; a destroyed button reads as absent and is skipped.
    for (const engine::Ref<TouchButton>& ref : m_sources) {
        TouchButton* button = ref.get();
        if (!button || button->key.empty() || !button->isActiveAndEnabled()) continue;
        if (engine::Input::GetKeyDown(button->key)) Press(button->buttonName);
        if (engine::Input::GetKeyUp(button->key)) Release(button->buttonName);
    }
}

void TouchInput::EndFrame() {
    for (auto& [name, s] : m_buttons) {
        s.down = false;
        s.up = false;
        if (std::exchange(s.releaseAtEnd, false)) s.held = false;
    }
    m_inFrame = false;
}

}  // namespace touchcontrols
