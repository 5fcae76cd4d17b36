/*
 * Builds stored key names and maps them back to the table entry that describes them. ForDragon and
 * FindPreferenceKey must agree on the number format, or per-dragon keys could be written but not
 * recognised.
 */
#include "core/prefs/PreferenceKeys.h"

#include <cctype>

namespace Core::Prefs {

// A negative k gives a key such as "Health-1", which FindPreferenceKey does not match.
std::string ForDragon(std::string_view prefix, int k) { return std::string(prefix) + std::to_string(k); }

const std::vector<PreferenceKey>& PreferenceKeyTable() {
    // Built on the first call and kept until the program ends, so pointers to its entries stay
    // valid. Some absent texts are descriptions, not values to parse.
    static const std::vector<PreferenceKey> table = {
        {k_SelectedPlayer, false, PrefType::Int, "0"},
        {k_FirstOpen, false, PrefType::Int, "0"},
        {k_LockedPlayer, true, PrefType::Int, "0"},
        {k_UnlockPrice, true, PrefType::Int, "0"},
        {k_HealthPrice, true, PrefType::Int, "0"},
        {k_StaminaPrice, true, PrefType::Int, "0"},
        {k_ManaPrice, true, PrefType::Int, "0"},
        {k_LungCapacityPrice, true, PrefType::Int, "0"},
        {k_StrengthPrice, true, PrefType::Int, "0"},
        {k_SpeedPrice, true, PrefType::Int, "0"},
        {k_AttackPrice, true, PrefType::Int, "0"},
        {k_Health, true, PrefType::Int, "0"},
        {k_Stamina, true, PrefType::Int, "0"},
        {k_Mana, true, PrefType::Int, "0"},
        {k_LungCapacity, true, PrefType::Int, "0"},
        {k_Strength, true, PrefType::Int, "0"},
        {k_Speed, true, PrefType::Int, "0"},
        {k_Attack, true, PrefType::Int, "0"},
        {k_HealthValue, true, PrefType::Float, "the dragon's health asset's value"},
        {k_StaminaValue, true, PrefType::Float, "the dragon's stamina asset's value"},
        {k_ManaValue, true, PrefType::Float, "the dragon's mana asset's value"},
        {k_LungCapacityValue, true, PrefType::Float, "the dragon's lung capacity asset's value"},
        {k_TutorialStep, false, PrefType::Int, "0"},
        {k_FirstLoadGame, false, PrefType::Int, "0"},
        {k_Quality, false, PrefType::Int, "the options page's default quality"},
        {k_LookSensitivity, false, PrefType::Float, "5"},
        {k_PostProcessing, false, PrefType::Int, "never read"},
        {k_HighScore, false, PrefType::Int, "0"},
        {k_RunnerCoins, false, PrefType::Int, "the runner coin manager's initialCoins"},
        {k_PendingPurchase, false, PrefType::String, "no purchase under way"},
    };
    return table;
}

const PreferenceKey* FindPreferenceKey(std::string_view storedKey) {
    const PreferenceKey* best = nullptr;
    for (const PreferenceKey& entry : PreferenceKeyTable()) {
        if (!entry.perDragon) {
            if (storedKey == entry.key) return &entry;
            continue;
        }
        // At least one character must follow the prefix: "Health" alone matches nothing, while
        // "Health10" leaves "10".
        if (storedKey.size() <= entry.key.size() || storedKey.substr(0, entry.key.size()) != entry.key) continue;
        const std::string_view digits = storedKey.substr(entry.key.size());
        // Decimal without leading zeros ("0" itself is fine).
        if (digits.size() > 1 && digits[0] == '0') continue;
        // For "HealthPrice3", the Health entry leaves "Price3" and is dropped here, while
        // HealthPrice leaves "3" and passes. The number is not checked against the roster, so
        // "Health999" is accepted too.
        bool allDigits = true;
        for (char c : digits) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
        if (!allDigits) continue;
        // "HealthPrice3" also starts with "Health": the longest prefix wins.
        if (!best || entry.key.size() > best->key.size()) best = &entry;
    }
    // Still null when no entry matched.
    return best;
}

}  // namespace Core::Prefs
