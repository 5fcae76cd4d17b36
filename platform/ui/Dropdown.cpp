/*
 * Keeps a raw index and clamps it on each read, so the options can change without the value
 * leaving their range. Opening and closing the list only flips a flag.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace engine {

BW_COMPONENT(Dropdown, "Dropdown") {
    t.Base<Selectable>();
    t.Setting("options", &Dropdown::options);
    t.Setting("captionText", &Dropdown::captionText);
    t.Accessor("value", &Dropdown::value, &Dropdown::SetValueWithoutNotify);
    t.Setting("onValueChanged", &Dropdown::onValueChanged);
    t.Property("isExpanded", &Dropdown::isExpanded);
    t.Method("SetValue", &Dropdown::SetValue);
    t.Method("Show", &Dropdown::Show);
    t.Method("Hide", &Dropdown::Hide);
}

int Dropdown::value() const {
    if (options.empty()) return 0;
    return std::clamp(m_value, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int v) {
    // Stored unclamped: a 4 set while options is empty reads as 0, then as 4 once five options
    // exist.
    m_value = v;
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    const int before = value();
    m_value = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
    // Compares clamped indices: with 3 options and 2 chosen, SetValue(9) stays at 2 and raises
    // nothing.
    if (value() == before) return;
    onValueChanged.Invoke(Json(value()));
    valueChanged.Raise(value());
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // With no options value() is still 0, so indexing without the empty check would read out of
    // bounds.
    if (Text* caption = captionText.get()) caption->text = options.empty() ? std::string() : options[value()];
}

void Dropdown::Show() {
    if (IsInteractable()) m_expanded = true;
}
void Dropdown::Hide() { m_expanded = false; }

void Dropdown::OnPointerClick(PointerEventData&) { Submit(); }

void Dropdown::Submit() {
    // Closing skips the IsInteractable() check in Show(), so a list left open can still be closed.
    if (m_expanded)
        Hide();
    else
        Show();
}

void Dropdown::OnEnable() { RefreshShownValue(); }

}  // namespace engine
