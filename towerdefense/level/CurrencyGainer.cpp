/*
 * Pays a fixed amount into a currency and reports each payment as an event. Initialize binds the
 * currency and starts the gain timer, which Tick then advances; ConstantGain makes a single
 * payment.
 */
#include "towerdefense/level/CurrencyGainer.h"

#include "core/collections/Errors.h"

namespace Core::Economy {

void CurrencyGainer::Initialize(Currency* currencyController, int gainAddition, float gainRate) {
    constantCurrencyAddition = gainAddition;
    constantCurrencyGainRate = gainRate;
    m_Currency = currencyController;
    UpdateGainRate(constantCurrencyGainRate);
}

// Keeps the amount and rate already in the fields, such as those read from settings.
void CurrencyGainer::Initialize(Currency* currencyController) {
    m_Currency = currencyController;
    UpdateGainRate(constantCurrencyGainRate);
}

// The timer takes seconds per gain, the inverse of the rate: 4 gives 0.25 s, 0.5 gives 2 s.
void CurrencyGainer::UpdateGainRate(float currencyGainRate) {
    constantCurrencyGainRate = currencyGainRate;
    if (currencyGainRate < 0)
        throw Core::Utilities::ArgumentError(
            "currencyGainRate", "Specified argument was out of the range of valid values. (Parameter 'currencyGainRate')");
    // A rate of 0 gives an infinite interval: the timer never elapses.
    m_GainTimer.SetTime(1.0f / currencyGainRate);
    m_Running = true;
}

void CurrencyGainer::Tick(float deltaTime) {
    // Time passed before the first valid rate is not counted.
    if (m_Running) m_GainTimer.Tick(deltaTime);
}

void CurrencyGainer::ConstantGain() {
    // Without a currency, or with an addition of 0, the event is still raised, with a difference
    // of 0.
    const int previous = m_Currency ? m_Currency->currentCurrency() : 0;
    if (m_Currency && constantCurrencyAddition != 0) m_Currency->AddCurrency(constantCurrencyAddition);
    const int current = m_Currency ? m_Currency->currentCurrency() : 0;
    currencyChanged.Raise(CurrencyChangeInfo(previous, current));
}

void CurrencyGainer::AfterSettingsRead(CurrencyGainer& v) {
    // Zero passes, as in UpdateGainRate.
    if (v.constantCurrencyGainRate < 0)
        throw engine::SettingError("constantCurrencyGainRate: a gain rate (gains per second) must not be negative");
}

BW_RECORD(CurrencyGainer, "CurrencyGainer") {
    t.Setting("constantCurrencyAddition", &CurrencyGainer::constantCurrencyAddition);
    t.Setting("constantCurrencyGainRate", &CurrencyGainer::constantCurrencyGainRate);
}

}  // namespace Core::Economy
