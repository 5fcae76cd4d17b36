#pragma once
// A choice among options (strings): `value` is the index of the chosen option, kept within the options; a change
// raises `onValueChanged` (with the index as argument) and `valueChanged`, and shows the option in `captionText`.
// A click opens or closes the list (`isExpanded`); choosing is SetValue (the front-end's list calls it).
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/SceneEvent.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    // Settings.
    std::vector<std::string> options;
    Ref<Text> captionText;
    SceneEvent onValueChanged;
    Event<int> valueChanged;

    int value() const;
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    // Shows the chosen option in captionText.
    void RefreshShownValue();

    bool isExpanded() const { return m_expanded; }
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& event) override;
    void Submit() override;
    void OnEnable() override;

private:
    int m_value = 0;
    bool m_expanded = false;
};

}  // namespace engine
