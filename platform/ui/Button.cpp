/*
 * Funnels pointer clicks, Submit and the scene-callable methods into Click(), which does nothing
 * unless the button is interactable.
 */
#include "platform/ui/Button.h"

#include "platform/audio/ButtonClickSound.h"
#include "platform/engine/Engine.h"

namespace engine {

BW_COMPONENT(Button, "Button") {
    t.Base<Selectable>();
    t.Setting("onClick", &Button::onClick);
    t.Property("clickCount", &Button::clickCount);
    t.Method("Click", &Button::Press);
    t.Method("Press", &Button::Press);
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // Counted before onClick runs, so a listener reading clickCount sees this click included.
    ++m_clicks;
    ButtonClickSound::PlayFor(World::Current());
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

}  // namespace engine
