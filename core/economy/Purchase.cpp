/*
 * Applies a purchase to the preference store and the coin save so that an interruption between the
 * two can be settled later. The Set calls only queue changes; Complete notes the old values,
 * commits the new ones with a record, pays, and then drops the record. Restore undoes a failed
 * attempt from memory, while ResolvePending undoes one from the record after a restart.
 */
#include "core/economy/Purchase.h"

#include <nlohmann/json.hpp>

#include "core/data/SaveSettings.h"
#include "core/prefs/PreferenceKeys.h"
#include "platform/engine/JsonInput.h"
#include "platform/engine/Log.h"

using engine::Preferences;
using engine::PrefValue;

namespace Core::Economy {
namespace purchase_detail {

// The type is written beside the value so that a rollback puts back an int as an int and a float
// as a float.
nlohmann::json ValueJson(const PrefValue& value) {
    nlohmann::json j;
    if (auto* i = std::get_if<int>(&value)) j = {{"type", "int"}, {"value", *i}};
    else if (auto* f = std::get_if<float>(&value)) j = {{"type", "float"}, {"value", *f}};
    else j = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    return j;
}

// The value a record holds; throws nlohmann::json::exception (or std::invalid_argument) when it is malformed.
PrefValue ValueFromJson(const nlohmann::json& j) {
    const std::string type = j.at("type").get<std::string>();
    const nlohmann::json& v = j.at("value");
    if (type == "int") return v.get<int>();
    if (type == "float") return v.get<float>();
    if (type == "string") return v.get<std::string>();
    throw std::invalid_argument("unknown type " + type);
}

// No value means the key was absent, so undoing a first purchase deletes the key instead of
// leaving a default in it.
void Put(const std::string& key, const std::optional<PrefValue>& value) {
    if (value) Preferences::SetValue(key, *value);
    else Preferences::DeleteKey(key);
}

}  // namespace purchase_detail

using namespace purchase_detail;

Purchase& Purchase::SetInt(std::string key, int value) {
    m_changes.push_back({std::move(key), value, std::nullopt});
    return *this;
}

Purchase& Purchase::SetFloat(std::string key, float value) {
    m_changes.push_back({std::move(key), value, std::nullopt});
    return *this;
}

std::string Purchase::Record(int balanceBefore) const {
    nlohmann::json changes = nlohmann::json::array();
    for (const Change& c : m_changes)
        changes.push_back({{"key", c.key},
                           {"before", c.before ? ValueJson(*c.before) : nlohmann::json(nullptr)},
                           {"after", ValueJson(c.after)}});
    // Computed wide because an int balance less an int price can leave the range of int. A balance
    // of 500 and a price of 120 record 500 and 380.
    const long long after = static_cast<long long>(balanceBefore) - m_price;
    return nlohmann::json{{"balanceBefore", balanceBefore}, {"balanceAfter", after}, {"changes", changes}}.dump();
}

// Changes the values without committing them; that is left to the caller.
void Purchase::Restore() const {
    // Backwards, so a key set twice ends at its first value.
    for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it) Put(it->key, it->before);
    Preferences::DeleteKey(Core::Prefs::k_PendingPurchase);
}

PurchaseResult Purchase::Complete(CoinWallet& wallet) {
    // An older record must be settled first, since the new one is stored under the same key and
    // would overwrite it.
    if (Preferences::HasKey(Core::Prefs::k_PendingPurchase)) ResolvePending(wallet.BalanceAtStart());
    // Tries the store before anything is changed, so a refusal here needs no undoing.
    if (!Preferences::Commit()) return PurchaseResult::StoreUnavailable;

    const int balance = wallet.Balance();
    // All old values are read before any new one is set; otherwise a key queued twice would record
    // its own new value as the old one.
    for (Change& c : m_changes) c.before = Preferences::GetValue(c.key);
    for (const Change& c : m_changes) Preferences::SetValue(c.key, c.after);
    Preferences::SetString(Core::Prefs::k_PendingPurchase, Record(balance));
    if (!Preferences::Commit()) {
        Restore();
        return PurchaseResult::StoreUnavailable;
    }
    try {
        wallet.Pay(m_price);
    } catch (const Core::Data::SaveError&) {
        Restore();
        Preferences::Commit();  // if this fails too, the record settles it at the next start
        return PurchaseResult::SaveFailed;
    }
    // Removed only after Pay has returned. A crash before this commit leaves the record, and the
    // saved balance then shows the purchase as paid.
    Preferences::DeleteKey(Core::Prefs::k_PendingPurchase);
    Preferences::Commit();
    return PurchaseResult::Done;
}

void Purchase::ResolvePending(int balanceAtStart) {
    const std::string text = Preferences::GetString(Core::Prefs::k_PendingPurchase);
    if (!Preferences::HasKey(Core::Prefs::k_PendingPurchase)) return;
    try {
        const nlohmann::json record = engine::ParseJsonInput(text);
        const long long after = record.at("balanceAfter").get<long long>();
        // With 500 recorded before and 380 after, a saved 380 keeps the purchase and a saved 500
        // undoes it. A price of 0 makes both equal, so it is kept.
        if (balanceAtStart == after) {
            engine::Log::Warning("[SHOP] A purchase interrupted by a crash was paid for: it is kept");
        } else {
            // The whole list is decoded before any key is touched, so a malformed entry cannot
            // leave a half-done rollback.
            std::vector<std::pair<std::string, std::optional<PrefValue>>> befores;
            for (const auto& change : record.at("changes")) {
                const nlohmann::json& before = change.at("before");
                befores.emplace_back(change.at("key").get<std::string>(),
                                     before.is_null() ? std::nullopt : std::optional<PrefValue>(ValueFromJson(before)));
            }
            for (auto it = befores.rbegin(); it != befores.rend(); ++it) Put(it->first, it->second);
            engine::Log::Warning("[SHOP] A purchase interrupted by a crash was not paid for: it is undone");
        }
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Str("[SHOP] Dropping an unreadable pending-purchase record: ", e.what()));
    }
    // Reached in all three cases, so the record is not judged again against a later balance.
    Preferences::DeleteKey(Core::Prefs::k_PendingPurchase);
    Preferences::Commit();
}

}  // namespace Core::Economy
