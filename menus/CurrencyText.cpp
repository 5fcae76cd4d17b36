/*
 * Copies the string carried by a currency event into a text, listening from OnEnable until
 * OnDisable.
 */
#include "menus/CurrencyText.h"

#include "platform/packages/creature/TextEvent.h"
#include "platform/ui/Text.h"

namespace Core::UI {

void CurrencyText::OnEnable() {
    if (currencyChanged) currencyChanged->AddListener(this, &CurrencyText::Changed);
}

void CurrencyText::OnDisable() {
    // Mirrors OnEnable with the same object and method, so a disabled component no longer receives
    // balances.
    if (currencyChanged) currencyChanged->RemoveListener(this, &CurrencyText::Changed);
}

void CurrencyText::Changed(const std::string& balance) {
    if (text) text->text = balance;
}

BW_COMPONENT(CurrencyText, "CurrencyText") {
    t.Setting("currencyChanged", &CurrencyText::currencyChanged);
    t.Setting("text", &CurrencyText::text);
}

}  // namespace Core::UI
