#pragma once
// The one table of every key the game keeps in the device's preference store (engine::Preferences), with the
// value type and what a read yields when the key is absent. Coins, volumes and level results are not here:
// they live in the encrypted save file (Core::Game::GameManager).
//
// Per-dragon keys append the dragon's roster index k in decimal, without separator or zero padding:
//   Core::Prefs::ForDragon(Core::Prefs::k_HealthPrice, 3) == "HealthPrice3", ForDragon(k_Health, 10) == "Health10".
#include <string>
#include <string_view>
#include <vector>

namespace Core::Prefs {

// ---- Single keys --------------------------------------------------------------------------------------------
inline constexpr std::string_view k_SelectedPlayer = "SelectedPlayer";  // int, absent 0: dragon chosen for play
inline constexpr std::string_view k_FirstOpen = "FirstOpen";            // int, absent 0: 1 once prices are seeded
inline constexpr std::string_view k_TutorialStep = "TUTORIAL_STEP_SAVE_KEY";  // int, absent 0: next tutorial step
inline constexpr std::string_view k_FirstLoadGame = "FirstLoadGameKey";       // int, absent 0: 1 after first check
inline constexpr std::string_view k_Quality = "Quality";                // int: graphics quality level index
inline constexpr std::string_view k_LookSensitivity = "LookSensitivity";  // float, absent 5
inline constexpr std::string_view k_PostProcessing = "PostProcessing";  // int: 1 on, 0 off; never read
inline constexpr std::string_view k_HighScore = "HIGHSCORE";            // int, absent 0: best runner score
inline constexpr std::string_view k_RunnerCoins = "ORVEN_COINS";        // int, absent: the coin manager's initialCoins
// string, absent: no purchase under way. The record of a shop purchase between its two writes (see
// core/economy/Purchase.h); present only when a crash interrupted one, until the next start settles it.
inline constexpr std::string_view k_PendingPurchase = "PendingPurchase";

inline constexpr float k_LookSensitivityDefault = 5.0f;

// ---- Per-dragon key prefixes (int values, absent 0) --------------------------------------------------------
inline constexpr std::string_view k_LockedPlayer = "LockedPlayer";  // 1 when dragon k is unlocked
inline constexpr std::string_view k_UnlockPrice = "UnlockPrice";
inline constexpr std::string_view k_HealthPrice = "HealthPrice";
inline constexpr std::string_view k_StaminaPrice = "StaminaPrice";
inline constexpr std::string_view k_ManaPrice = "ManaPrice";
inline constexpr std::string_view k_LungCapacityPrice = "LungCapacityPrice";
inline constexpr std::string_view k_StrengthPrice = "StrengthPrice";
inline constexpr std::string_view k_SpeedPrice = "SpeedPrice";
inline constexpr std::string_view k_AttackPrice = "AttackPrice";
inline constexpr std::string_view k_Health = "Health";  // upgrade levels
inline constexpr std::string_view k_Stamina = "Stamina";
inline constexpr std::string_view k_Mana = "Mana";
inline constexpr std::string_view k_LungCapacity = "LungCapacity";
inline constexpr std::string_view k_Strength = "Strength";
inline constexpr std::string_view k_Speed = "Speed";
inline constexpr std::string_view k_Attack = "Attack";
// Float values, absent: the value of the dragon's ability asset (data/assets/shop/dragonK/*.json). The ability
// values bought in the shop; each asset names its key as its preferenceKey and reads it back at start-up.
inline constexpr std::string_view k_HealthValue = "HealthValue";
inline constexpr std::string_view k_StaminaValue = "StaminaValue";
inline constexpr std::string_view k_ManaValue = "ManaValue";
inline constexpr std::string_view k_LungCapacityValue = "LungCapacityValue";

// prefix followed by k in decimal ("Health" + 10 -> "Health10").
std::string ForDragon(std::string_view prefix, int k);

// ---- The table, for tools (`brimwald prefs show`) ----------------------------------------------------------
enum class PrefType { Int, Float, String };

struct PreferenceKey {
    std::string_view key;       // the key, or the prefix of a per-dragon key
    bool perDragon;             // the key is key + k
    PrefType type;
    std::string_view absent;    // what a read yields for an absent key, as text
};

const std::vector<PreferenceKey>& PreferenceKeyTable();

// The table entry that names this stored key ("HealthPrice3" -> the HealthPrice entry), or nullptr.
const PreferenceKey* FindPreferenceKey(std::string_view storedKey);

// ---- Static key strings of the options page and older code -------------------------------------------------
class GlobalDefines {
public:
    static constexpr const char* KEY_PLAYER_GOLD = "KEY_PLAYER_GOLD";
    static constexpr const char* KEY_PLAYER_BEST_COUNT = "KEY_PLAYER_BEST_COUNT";
    static constexpr const char* KEY_SOUND = "SoundVol";
    static constexpr const char* KEY_MUSIC = "MusicVol";
    static constexpr const char* KEY_SENSITIVITY = "LookSensitivity";
    static constexpr const char* KEY_POSTPROCESSING = "PostProcessing";
    static constexpr const char* KEY_QUAILITY = "Quality";
};

}  // namespace Core::Prefs
