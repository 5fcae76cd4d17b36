#pragma once
// Passive income: adds constantCurrencyAddition to a currency at constantCurrencyGainRate gains per second of
// time ticked by its owner (at most one gain per tick). A rate of 0 pays nothing; a negative rate is an error
// (at run time ArgumentError for "currencyGainRate"; in a scene or template file a load error). Its timer lives
// in it (ticking only once a rate is given), so starting and changing the income allocate nothing; it is neither
// copied nor moved, as the timer calls back into it.

#include "core/economy/Currency.h"
#include "core/utilities/Timer.h"
#include "platform/engine/Engine.h"
#include "towerdefense/health/ValidatedRecordCodec.h"
#include "towerdefense/level/CurrencyChangeInfo.h"

namespace Core::Economy {

class CurrencyGainer {
public:
    int constantCurrencyAddition = 0;
    float constantCurrencyGainRate = 0;

    CurrencyGainer() = default;
    CurrencyGainer(const CurrencyGainer&) = delete;
    CurrencyGainer& operator=(const CurrencyGainer&) = delete;

    // Raised at every gain, also when the addition is 0.
    engine::Event<CurrencyChangeInfo> currencyChanged;

    Currency* currency() const { return m_Currency; }

    void Initialize(Currency* currencyController, int gainAddition, float gainRate);
    void Initialize(Currency* currencyController);
    // Keeps the time already accumulated when the timer exists.
    void UpdateGainRate(float currencyGainRate);
    void Tick(float deltaTime);
    void ConstantGain();

    // A negative rate in a file is refused at load.
    static void AfterSettingsRead(CurrencyGainer& gainer);

private:
    Currency* m_Currency = nullptr;
    Core::Utilities::RepeatingTimer m_GainTimer{0, [this] { ConstantGain(); }};
    bool m_Running = false;  // a rate has been given
};

}  // namespace Core::Economy

template <>
struct engine::Codec<Core::Economy::CurrencyGainer> : engine::ValidatedRecordCodec<Core::Economy::CurrencyGainer> {};
