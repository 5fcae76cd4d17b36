/*
 * Keeps a coin balance in memory and mirrors it to the preference store. A change goes to memory,
 * then to the store, then to the listeners, so a handler that reads either one finds the new
 * balance.
 */
#include "runner/CoinManager.h"

#include <cstdint>

#include "platform/services/Preferences.h"

namespace Skylane {

namespace {
constexpr const char* k_CoinsKey = "ORVEN_COINS";
}

void CoinManager::OnCreate() {
    if (!RegisterOrRemove()) return;
}

void CoinManager::OnStart() { Reset(); }

void CoinManager::AddCoins(int amount) {
    _coins = engine::Mathf::SaturatingAdd(_coins, amount);
    engine::Preferences::SetInt(k_CoinsKey, _coins);
    CoinsUpdated.Raise(_coins);
}

void CoinManager::RemoveCoins(int amount) {
    // Widening to 64 bits before negating matters for the smallest int, whose opposite does not
    // fit in an int.
    _coins = engine::Mathf::SaturatingAdd(_coins, -static_cast<std::int64_t>(amount));
    engine::Preferences::SetInt(k_CoinsKey, _coins);
    CoinsUpdated.Raise(_coins);
}

void CoinManager::Reset() { _coins = engine::Preferences::GetInt(k_CoinsKey, initialCoins); }

BW_COMPONENT(CoinManager, "CoinManager") {
    t.Setting("initialCoins", &CoinManager::initialCoins);
    t.Property("Coins", &CoinManager::Coins);
    t.Method("AddCoins", &CoinManager::AddCoins);
    t.Method("RemoveCoins", &CoinManager::RemoveCoins);
    t.Method("Reset", &CoinManager::Reset);
}

}  // namespace Skylane
