#pragma once
// The dragon shop screen: pages through the roster, unlocks dragons for coins, sells ability upgrades whose
// prices double with each purchase, and remembers the dragon chosen for play.
//
// Everything persistent is in the preference store, keyed by name followed by the dragon's index in decimal
// ("HealthPrice3", "LockedPlayer10"); "LockedPlayer"k = 1 means dragon k is owned. Prices are seeded once per
// device (guarded by "FirstOpen") for the twelve dragons of the roster. The ability and level upgrade families
// of the same ability share their price key, so a purchase in either doubles the price for both.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "shop_ads/PlayerCharacters.h"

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
    PlayerCharacters& Shown();
    void ShowModel(bool show);
    int ReadBalance();
};
