#pragma once
// One change of a level currency: the balance before and after.
#include <cstdlib>

namespace Core::Economy {

struct CurrencyChangeInfo {
    int previousCurrency = 0;
    int currentCurrency = 0;
    int difference = 0;
    int absoluteDifference = 0;

    CurrencyChangeInfo() = default;
    CurrencyChangeInfo(int previous, int current)
        : previousCurrency(previous), currentCurrency(current), difference(current - previous),
          absoluteDifference(std::abs(current - previous)) {}
};

}  // namespace Core::Economy
