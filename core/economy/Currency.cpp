#include "core/economy/Currency.h"

#include <cstdint>

#include "platform/math/Mathf.h"

namespace Core::Economy {

Currency::Currency(int startingCurrency) { ChangeCurrency(startingCurrency); }

void Currency::ChangeCurrency(int increment) { ChangeBy(increment); }

void Currency::ChangeBy(std::int64_t increment) {
    if (increment == 0) return;
    m_CurrentCurrency = engine::Mathf::SaturatingAdd(m_CurrentCurrency, increment);
    currencyChanged.Raise();
}

bool Currency::TryPurchase(int cost) {
    // Nothing to pay: free even on a balance below zero (which CanAfford(0) would refuse).
    if (cost == 0) return true;
    if (!CanAfford(cost)) return false;
    ChangeBy(-static_cast<std::int64_t>(cost));
    return true;
}

}  // namespace Core::Economy
