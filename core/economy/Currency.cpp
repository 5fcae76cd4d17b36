#include "core/economy/Currency.h"

#include <cstdint>
#include <limits>

namespace Core::Economy {

Currency::Currency(int startingCurrency) { ChangeCurrency(startingCurrency); }

void Currency::ChangeCurrency(int increment) { ChangeBy(increment); }

void Currency::ChangeBy(std::int64_t increment) {
    if (increment == 0) return;
    const std::int64_t sum = m_CurrentCurrency + increment;
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    m_CurrentCurrency = static_cast<int>(sum < lo ? lo : (sum > hi ? hi : sum));
    currencyChanged.Raise();
}

bool Currency::TryPurchase(int cost) {
    if (!CanAfford(cost)) return false;
    ChangeBy(-static_cast<std::int64_t>(cost));
    return true;
}

}  // namespace Core::Economy
