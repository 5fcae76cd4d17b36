/*
 * Keeps the on/off state and the check graphic in step. Clicks and Submit share one interactable
 * check, while SetIsOn called from code skips it.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/Engine.h"

namespace engine {

BW_COMPONENT(Toggle, "Toggle") {
    t.Base<Selectable>();
    t.Accessor("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
    t.Setting("graphic", &Toggle::graphic);
    t.Setting("onValueChanged", &Toggle::onValueChanged);
    t.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn) return;
    // State and graphic change before the events, so listeners already read the new value.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(Json(on));
    valueChanged.Raise(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) { Submit(); }

void Toggle::Submit() {
    if (IsInteractable()) SetIsOn(!m_isOn);
}

// Applies the state again, since an earlier set has no visible effect while graphic is unset.
void Toggle::OnEnable() { ShowGraphic(); }

}  // namespace engine
