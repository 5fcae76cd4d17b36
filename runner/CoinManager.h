#pragma once
// The runner's coin balance, kept in the preference store under "ORVEN_COINS" (separate from the coins of the
// story and tower-defence modes). One instance lives for the whole run; it resets from the store when it starts.
#include "platform/engine/Engine.h"
#include "runner/PersistentInstance.h"

namespace Skylane {

class CoinManager : public PersistentInstance<CoinManager> {
public:
    inline static engine::Event<int> CoinsUpdated;

    int initialCoins = 0;  // the balance before anything was stored

    int Coins() const { return _coins; }

    // Each changes the balance (held to the range of int), stores it and raises CoinsUpdated(balance).
    void AddCoins(int amount);
    void RemoveCoins(int amount);
    // The balance from the store (default initialCoins).
    void Reset();

    void OnCreate() override;
    void OnStart() override;

private:
    int _coins = 0;
};

}  // namespace Skylane
