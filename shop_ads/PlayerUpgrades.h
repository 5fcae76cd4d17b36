#pragma once
// The dragon shop screen: pages through the roster, unlocks dragons for coins, sells ability upgrades whose
// prices double with each purchase, and remembers the dragon chosen for play.
//
// Everything persistent is in the preference store, keyed by name followed by the dragon's index in decimal
// ("HealthPrice3", "LockedPlayer10"); "LockedPlayer"k = 1 means dragon k is owned. Prices are seeded once per
// device (guarded by "FirstOpen") for the twelve dragons of the roster. The ability and level upgrade families
// of the same ability share their price key, so a purchase in either doubles the price for both.
//
// Every purchase (unlock, ability, level) goes through Core::Economy::Purchase: the coins and what was bought
// change together or not at all. An ability purchase also stores the raised value under its shared variable's
// preferenceKey ("HealthValue3"), which the variable reads back at the next start. While a purchase cannot be
// completed (the preference store or the save cannot be written) the shop refuses it, logs why and shows the
// player a notice; nothing is paid.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "shop_ads/PlayerCharacters.h"

namespace Core::Economy {
class Purchase;
}
namespace engine {
class Text;
class Slider;
}  // namespace engine

class PlayerUpgrades : public engine::Component {
public:
    static constexpr int k_SeededDragons = 12;
    static constexpr float k_AbilityIncrement = 10;
    static constexpr float k_AbilityCeiling = 1000;  // a value above this is full
    static constexpr int k_LevelCeiling = 10;         // a level above this is full
    static constexpr float k_MessageTime = 3;
    static constexpr int k_HealthSeed = 250, k_StaminaSeed = 210, k_ManaSeed = 270, k_LungCapacitySeed = 280;
    static constexpr int k_UnlockPriceStep = 100000;
    static constexpr double k_NoticeTime = 4;
    static constexpr const char* k_StoreUnavailableNotice = "Purchases are paused: the game cannot store them now";
    static constexpr const char* k_SaveFailedNotice = "Purchase undone: progress cannot be saved";

    std::vector<PlayerCharacters> Character;
    int i = 0;
    engine::Ref<engine::GameObject> NotEnoughCoinsMsg;
    engine::Ref<engine::GameObject> FullyUpgrade;
    engine::Ref<engine::GameObject> UnlockPlayerBtn;
    engine::Ref<engine::GameObject> PlayBtn;
    engine::Ref<engine::Text> UnlockPlayerText;
    engine::Ref<engine::Text> ShopHealthPriceText;
    engine::Ref<engine::Text> ShopStaminaPriceText;
    engine::Ref<engine::Text> ShopManaPriceText;
    engine::Ref<engine::Text> ShopLungCapacityPriceText;
    engine::Ref<engine::Text> nameField;
    engine::Ref<engine::Text> desField;
    engine::Ref<engine::Slider> HealthSlider;
    engine::Ref<engine::Slider> StaminaSlider;
    engine::Ref<engine::Slider> ManaSlider;
    engine::Ref<engine::Slider> LungCapacitySlider;
    int currency = 0;

    void OnStart() override;

    void NextPlayer();
    void PreviousPlayer();
    void UnlockPlayer();
    void SelectPlayerToPlay();

    void UpgradeHealth();
    void UpgradeStamina();
    void UpgradeMana();
    void UpgradeLungCapacity();

    void HealthUpgrade();
    void StaminaUpgrade();
    void ManaUpgrade();
    void LungCapacityUpgrade();
    void StrengthUpgrade();
    void SpeedUpgrade();
    void AttackUpgrade();

    void NotEnoughCoins();
    void NotEnoughCoinsFalse();
    void FullyUpgraded();
    void FullyUpgradeFalse();

    void Initialize();
    void CheckMax(const std::string& key, float variable, engine::Text& text);

    // "key" followed by the dragon index in decimal, never zero-padded.
    static std::string Key(const std::string& key, int index) { return key + std::to_string(index); }

private:
    void UpgradeAbility(const std::string& key, creature::FloatVariable* variable, float increment);
    void LevelUpgrade(const std::string& levelKey, const std::string& priceKey);
    // Completes the purchase through the game manager's wallet; false (reported) when it was refused.
    bool Buy(Core::Economy::Purchase& purchase);
    PlayerCharacters& Shown();
    void ShowModel(bool show);
    int ReadBalance();
};
