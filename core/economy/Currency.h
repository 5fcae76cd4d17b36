#pragma once
// A level's own integer balance (towers, upgrades, loot): lives with its level manager, never saved.
#include <cstdint>

#include "platform/engine/Event.h"

namespace Core::Economy {

class Currency {
public:
    // Starts at 0 and is changed by startingCurrency; nobody listens yet, so nothing is heard.
    explicit Currency(int startingCurrency);

    // The balance; no lower or upper bound is enforced (callers test CanAfford or use TryPurchase).
    int currentCurrency() const { return m_CurrentCurrency; }

    // Adds increment (negative amounts subtract) and raises currencyChanged; 0 changes and raises nothing.
    // The sum saturates at the limits of int instead of wrapping.
    void ChangeCurrency(int increment);
    void AddCurrency(int increment) { ChangeCurrency(increment); }

    bool CanAfford(int cost) const { return cost <= m_CurrentCurrency; }
    // False with nothing changed when the balance is below cost; otherwise pays cost and returns true.
    // A cost of 0 always succeeds and changes and raises nothing, whatever the balance (even below zero).
    bool TryPurchase(int cost);

    // Raised after every change of the balance by a non-zero amount.
    engine::Event<> currencyChanged;

private:
    // Wide, so that neither a sum nor the negation of a cost can overflow.
    void ChangeBy(std::int64_t increment);

    int m_CurrentCurrency = 0;
};

}  // namespace Core::Economy
