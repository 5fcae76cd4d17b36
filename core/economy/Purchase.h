#pragma once
// One shop purchase, all or nothing across the two stores it touches: the coins in the save file and what was
// bought in the preference store (a level, a doubled price, an ability value, an unlocked dragon).
//
//   Purchase(price).SetInt(Key("HealthPrice", i), 2 * price).SetFloat("HealthValue0", 110).Complete(manager);
//
// Complete:
//  1. refuses (StoreUnavailable, nothing changed) while the preference store cannot be written;
//  2. writes the new values together with a pending-purchase record ("PendingPurchase": the balance before and
//     after, and each key's value before and after) in one committed transaction;
//  3. pays through the wallet, which saves at once; a failed save puts the values back (SaveFailed);
//  4. removes the record.
// A crash between 2 and 4 leaves the record: at the next start ResolvePending compares the saved balance with
// it, and keeps the purchase (the save shows it paid) or rolls the values back (it does not). The level-progress
// game manager calls it when it loads the save; being a persistent object of data/game.json it does so before any
// scene loads an asset that reads a bought value back. Every shop purchase goes through here;
// docs/preferences.md describes the record.
#include <optional>
#include <string>
#include <vector>

#include "core/economy/CoinWallet.h"
#include "platform/services/Preferences.h"

namespace Core::Economy {

enum class PurchaseResult {
    Done,
    StoreUnavailable,  // the preference store cannot be written now: nothing was paid or changed
    SaveFailed,        // the save could not be written: nothing was paid or changed
};

class Purchase {
public:
    explicit Purchase(int price) : m_price(price) {}
    Purchase& SetInt(std::string key, int value);
    Purchase& SetFloat(std::string key, float value);

    PurchaseResult Complete(CoinWallet& wallet);

    // Settles a purchase that a crash interrupted, if the preference store holds one: kept when
    // balanceAtStart is the balance after it, rolled back otherwise. Logs what it did.
    static void ResolvePending(int balanceAtStart);

private:
    struct Change {
        std::string key;
        engine::PrefValue after;
        std::optional<engine::PrefValue> before;  // none: the key was absent
    };
    std::string Record(int balanceBefore) const;
    void Restore() const;

    int m_price;
    std::vector<Change> m_changes;
};

}  // namespace Core::Economy
