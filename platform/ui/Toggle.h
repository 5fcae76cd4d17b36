#pragma once
// An on/off switch: a click (or Return while selected) flips `isOn` when interactable; a change raises
// `onValueChanged` (with the new state as argument) and `valueChanged`, and shows `graphic` only while on.
#include "platform/engine/Event.h"
#include "platform/engine/SceneEvent.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // Settings.
    Ref<Graphic> graphic;  // the check mark
    SceneEvent onValueChanged;
    Event<bool> valueChanged;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& event) override;
    void Submit() override;
    void OnEnable() override;

private:
    void ShowGraphic();

    bool m_isOn = true;
};

}  // namespace engine
