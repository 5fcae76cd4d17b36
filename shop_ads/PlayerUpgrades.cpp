/*
 * Runs the dragon shop by keeping one index, i, as the dragon on view and reading its prices,
 * ownership and abilities afresh for each redraw. OnStart seeds the store and draws the first
 * dragon; paging moves i and draws again. A purchase rereads the balance, checks the limit and the
 * price, then hands the payment and the new values to Buy as one Purchase. Only when Buy returns
 * true is the screen redrawn, so a refusal leaves the display as it was. Short messages are
 * switched on at once and off by a delayed call.
 */
#include "shop_ads/PlayerUpgrades.h"

#include <limits>

#include "core/economy/Purchase.h"
#include "core/game/GameManager.h"
#include "platform/services/PlayerNotice.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using Core::Economy::Purchase;
using Core::Economy::PurchaseResult;
using engine::Preferences;

namespace {

// Looked up on each call and never null for the caller: without a manager this throws, so balance
// reads and purchases stop there instead of going on with a made-up balance.
Core::Game::GameManager& Manager() {
    auto* manager = Core::Game::GameManager::instance();
    if (!manager) throw engine::EngineError("The shop needs the level-progress game manager");
    return *manager;
}

// An unset reference is skipped, so a dragon without a model or a screen without one of the
// buttons still works.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// A missing ability variable is drawn as 0, which also keeps its price on show instead of FULL.
// Buying that ability is stricter: UpgradeAbility throws on null.
float ValueOf(const creature::FloatVariable* variable) { return variable ? variable->Value() : 0.0f; }

// The next price: twice the last, held at the largest balance there can be rather than wrapping negative.
int Doubled(int price) {
    // Comparing with half the maximum avoids doing the overflowing multiplication first. 250 gives
    // 500 and 1073741823 gives 2147483646, but 1073741824 is held at 2147483647.
    constexpr int k_Largest = std::numeric_limits<int>::max();
    return price > k_Largest / 2 ? k_Largest : 2 * price;
}

}  // namespace

// The single bounds check for i. With an empty roster no index passes, so callers that must
// tolerate one test Character.empty() first.
PlayerCharacters& PlayerUpgrades::Shown() {
    if (i < 0 || i >= static_cast<int>(Character.size()))
        throw engine::EngineError(engine::Str("Dragon ", i, " is not in the shop's roster of ", Character.size()));
    return Character[static_cast<std::size_t>(i)];
}

// Acts on whichever dragon i points to now, so a page turn must hide the old model before changing
// i.
void PlayerUpgrades::ShowModel(bool show) { SetActive(Shown().PlayerCharacter, show); }

// Buy does not update currency, so each purchase method calls this before comparing it with a
// price; otherwise it would judge by the balance from before the last purchase.
int PlayerUpgrades::ReadBalance() {
    currency = Manager().GetCurrency();
    return currency;
}

void PlayerUpgrades::OnStart() {
    i = 0;
    if (Character.empty()) {
        engine::Log::Error("[SHOP] The shop's roster is empty");
        return;
    }
    // Models may be active in the scene as loaded; all are hidden first so that just the first one
    // is left visible.
    for (auto& dragon : Character) SetActive(dragon.PlayerCharacter, false);
    ShowModel(true);
    nameField->text = Shown().PlayerNames;
    desField->text = Shown().PlayerDes;
    // The first dragon is owned from the start, so Initialize offers Play for it and not its
    // unlock button.
    Preferences::SetInt("LockedPlayer0", 1);
    // Seeding overwrites the prices unconditionally. Without this guard each start would undo the
    // doublings already reached.
    if (Preferences::GetInt("FirstOpen") == 0) {
        for (int k = 0; k < k_SeededDragons; ++k) {
            Preferences::SetInt(Key("HealthPrice", k), k_HealthSeed);
            Preferences::SetInt(Key("StaminaPrice", k), k_StaminaSeed);
            Preferences::SetInt(Key("ManaPrice", k), k_ManaSeed);
            Preferences::SetInt(Key("LungCapacityPrice", k), k_LungCapacitySeed);
            // The price grows with the roster position: 0 for dragon 0, 300000 for dragon 3,
            // 1100000 for dragon 11.
            Preferences::SetInt(Key("UnlockPrice", k), k * k_UnlockPriceStep);
        }
        // Written after the loop, so the flag is not set ahead of the prices it vouches for.
        Preferences::SetInt("FirstOpen", 1);
    }
    Initialize();
}

// The limit itself still counts as upgradable: at 1000 the price is shown, at 1010 the label reads
// FULL. UpgradeAbility uses the same comparison, so label and purchase agree.
void PlayerUpgrades::CheckMax(const std::string& key, float variable, engine::Text& text) {
    text.text = variable <= k_AbilityCeiling ? std::to_string(Preferences::GetInt(Key(key, i))) : std::string("FULL");
}

// Redraws everything that depends on i, the stored prices or the ability values. Call it after
// changing any of them, as nothing here follows such changes by itself.
void PlayerUpgrades::Initialize() {
    PlayerCharacters& shown = Shown();
    CheckMax("HealthPrice", ValueOf(shown.PlayerHealth), *ShopHealthPriceText);
    CheckMax("StaminaPrice", ValueOf(shown.PlayerStamina), *ShopStaminaPriceText);
    CheckMax("ManaPrice", ValueOf(shown.PlayerMana), *ShopManaPriceText);
    CheckMax("LungCapacityPrice", ValueOf(shown.PlayerLungCapacity), *ShopLungCapacityPriceText);
    UnlockPlayerText->text = std::to_string(Preferences::GetInt(Key("UnlockPrice", i)));
    HealthSlider->SetValue(ValueOf(shown.PlayerHealth));
    StaminaSlider->SetValue(ValueOf(shown.PlayerStamina));
    ManaSlider->SetValue(ValueOf(shown.PlayerMana));
    LungCapacitySlider->SetValue(ValueOf(shown.PlayerLungCapacity));
    nameField->text = shown.PlayerNames;
    desField->text = shown.PlayerDes;
    bool owned = Preferences::GetInt(Key("LockedPlayer", i)) != 0;
    SetActive(PlayBtn, owned);
    SetActive(UnlockPlayerBtn, !owned);
    // The price label is switched through its own object, so it disappears with the unlock button
    // even if it is not that button's child.
    UnlockPlayerText->gameObject().SetActive(!owned);
}

void PlayerUpgrades::NextPlayer() {
    if (Character.empty()) return;
    ShowModel(false);
    // Wraps at the end: with 12 dragons, 11 is followed by 0.
    i = i + 1 >= static_cast<int>(Character.size()) ? 0 : i + 1;
    ShowModel(true);
    Initialize();
}

void PlayerUpgrades::PreviousPlayer() {
    if (Character.empty()) return;
    ShowModel(false);
    // Wraps at the start: with 12 dragons, 0 is preceded by 11. The size is cast to int first so
    // that the subtraction is signed.
    i = i - 1 < 0 ? static_cast<int>(Character.size()) - 1 : i - 1;
    ShowModel(true);
    Initialize();
}

// A balance equal to the price is enough. The ownership mark travels inside the purchase, and the
// redraw then swaps the unlock button for Play.
void PlayerUpgrades::UnlockPlayer() {
    ReadBalance();
    int price = Preferences::GetInt(Key("UnlockPrice", i));
    if (currency < price) {
        NotEnoughCoins();
        return;
    }
    if (Buy(Purchase(price).SetInt(Key("LockedPlayer", i), 1))) Initialize();
}

// Turns the three outcomes into a yes or no for the callers, which must change live state only
// after true. Both refusals are reported here, so callers add no message of their own.
bool PlayerUpgrades::Buy(Purchase& purchase) {
    switch (purchase.Complete(Manager())) {
        case PurchaseResult::Done: return true;
        case PurchaseResult::StoreUnavailable:
            engine::Log::Warning("[SHOP] Purchase refused: the preference store cannot be written now");
            engine::PlayerNotice::ShowFor(k_StoreUnavailableNotice, k_NoticeTime);
            return false;
        case PurchaseResult::SaveFailed:
            engine::Log::Warning("[SHOP] Purchase undone: the save cannot be written");
            engine::PlayerNotice::ShowFor(k_SaveFailedNotice, k_NoticeTime);
            return false;
    }
    // Reached only for a value outside the three cases, which counts as a refusal.
    return false;
}

// Nothing is paid here, so the index goes straight to the store without a Purchase.
void PlayerUpgrades::SelectPlayerToPlay() { Preferences::SetInt("SelectedPlayer", i); }

// Raises a live shared value. For example, with value 40, price 250 and balance 300, the purchase
// carries price 500 and value 50, and the variable becomes 50 once Buy succeeds. The limit is
// tested before the price, so a full ability says so even to a player without coins.
void PlayerUpgrades::UpgradeAbility(const std::string& key, creature::FloatVariable* variable, float increment) {
    if (!variable) throw engine::EngineError(engine::Str("Dragon ", i, " has no shared value for ", key));
    ReadBalance();
    if (variable->Value() > k_AbilityCeiling) {
        FullyUpgraded();
        return;
    }
    int price = Preferences::GetInt(Key(key, i));
    if (currency < price) {
        NotEnoughCoins();
        return;
    }
    // The ability value is part of the purchase, under the key its shared variable is read back from.
    const float raised = variable->Value() + increment;
    Purchase purchase(price);
    purchase.SetInt(Key(key, i), Doubled(price));
    // A variable without a key has nowhere to be stored, so this purchase raises it in memory
    // only.
    if (!variable->preferenceKey.empty()) purchase.SetFloat(variable->preferenceKey, raised);
    if (!Buy(purchase)) return;
    // Must follow the successful Buy: set earlier, a refused purchase would leave the player with
    // an upgrade that was not paid for.
    variable->SetValue(raised);
    Initialize();
}

// Shown() checks the index before its member is read, so a bad i throws before any balance or
// price is touched.
void PlayerUpgrades::UpgradeHealth() { UpgradeAbility("HealthPrice", Shown().PlayerHealth, k_AbilityIncrement); }
void PlayerUpgrades::UpgradeStamina() { UpgradeAbility("StaminaPrice", Shown().PlayerStamina, k_AbilityIncrement); }
void PlayerUpgrades::UpgradeMana() { UpgradeAbility("ManaPrice", Shown().PlayerMana, k_AbilityIncrement); }
void PlayerUpgrades::UpgradeLungCapacity() {
    UpgradeAbility("LungCapacityPrice", Shown().PlayerLungCapacity, k_AbilityIncrement);
}

// Counts levels in the store and touches no shared variable. Level 10 can still be raised to 11,
// and 11 is refused. The new level and the doubled price are in one purchase, so neither can
// change alone.
void PlayerUpgrades::LevelUpgrade(const std::string& levelKey, const std::string& priceKey) {
    ReadBalance();
    int level = Preferences::GetInt(Key(levelKey, i), 0);
    if (level > k_LevelCeiling) {
        FullyUpgraded();
        return;
    }
    int price = Preferences::GetInt(Key(priceKey, i));
    if (currency < price) {
        NotEnoughCoins();
        return;
    }
    if (Buy(Purchase(price).SetInt(Key(levelKey, i), level + 1).SetInt(Key(priceKey, i), Doubled(price))))
        Initialize();
}

// The first name is the stored level's key, so for dragon 3 this one counts in "Health3".
void PlayerUpgrades::HealthUpgrade() { LevelUpgrade("Health", "HealthPrice"); }
void PlayerUpgrades::StaminaUpgrade() { LevelUpgrade("Stamina", "StaminaPrice"); }
void PlayerUpgrades::ManaUpgrade() { LevelUpgrade("Mana", "ManaPrice"); }
void PlayerUpgrades::LungCapacityUpgrade() { LevelUpgrade("LungCapacity", "LungCapacityPrice"); }
void PlayerUpgrades::StrengthUpgrade() { LevelUpgrade("Strength", "StrengthPrice"); }
void PlayerUpgrades::SpeedUpgrade() { LevelUpgrade("Speed", "SpeedPrice"); }
void PlayerUpgrades::AttackUpgrade() { LevelUpgrade("Attack", "AttackPrice"); }

void PlayerUpgrades::NotEnoughCoins() {
    SetActive(NotEnoughCoinsMsg, true);
    // The call is named by a string that matches the registration at the end of the file; rename
    // both together.
    CallLater("NotEnoughCoinsFalse", k_MessageTime);
}
void PlayerUpgrades::NotEnoughCoinsFalse() { SetActive(NotEnoughCoinsMsg, false); }

void PlayerUpgrades::FullyUpgraded() {
    // This name is "FullyUpgradeFalse", without the "d" of FullyUpgraded, and must match its
    // registration too.
    CallLater("FullyUpgradeFalse", k_MessageTime);
    SetActive(FullyUpgrade, true);
}
void PlayerUpgrades::FullyUpgradeFalse() { SetActive(FullyUpgrade, false); }

BW_RECORD(PlayerCharacters, "PlayerCharacters") {
    t.Setting("PlayerCharacter", &PlayerCharacters::PlayerCharacter);
    t.Setting("PlayerNames", &PlayerCharacters::PlayerNames);
    t.Setting("PlayerDes", &PlayerCharacters::PlayerDes);
    t.Setting("PlayerHealth", &PlayerCharacters::PlayerHealth);
    t.Setting("PlayerStamina", &PlayerCharacters::PlayerStamina);
    t.Setting("PlayerMana", &PlayerCharacters::PlayerMana);
    t.Setting("PlayerLungCapacity", &PlayerCharacters::PlayerLungCapacity);
}

// i and currency are registered as settings, but loaded values do not last: OnStart sets i to 0,
// and ReadBalance overwrites currency before a purchase compares it.
BW_COMPONENT(PlayerUpgrades, "PlayerUpgrades") {
    t.Setting("Character", &PlayerUpgrades::Character);
    t.Setting("i", &PlayerUpgrades::i);
    t.Setting("NotEnoughCoinsMsg", &PlayerUpgrades::NotEnoughCoinsMsg);
    t.Setting("FullyUpgrade", &PlayerUpgrades::FullyUpgrade);
    t.Setting("UnlockPlayerBtn", &PlayerUpgrades::UnlockPlayerBtn);
    t.Setting("PlayBtn", &PlayerUpgrades::PlayBtn);
    t.Setting("UnlockPlayerText", &PlayerUpgrades::UnlockPlayerText);
    t.Setting("ShopHealthPriceText", &PlayerUpgrades::ShopHealthPriceText);
    t.Setting("ShopStaminaPriceText", &PlayerUpgrades::ShopStaminaPriceText);
    t.Setting("ShopManaPriceText", &PlayerUpgrades::ShopManaPriceText);
    t.Setting("ShopLungCapacityPriceText", &PlayerUpgrades::ShopLungCapacityPriceText);
    t.Setting("nameField", &PlayerUpgrades::nameField);
    t.Setting("desField", &PlayerUpgrades::desField);
    t.Setting("HealthSlider", &PlayerUpgrades::HealthSlider);
    t.Setting("StaminaSlider", &PlayerUpgrades::StaminaSlider);
    t.Setting("ManaSlider", &PlayerUpgrades::ManaSlider);
    t.Setting("LungCapacitySlider", &PlayerUpgrades::LungCapacitySlider);
    t.Setting("currency", &PlayerUpgrades::currency);
    t.Method("NextPlayer", &PlayerUpgrades::NextPlayer);
    t.Method("PreviousPlayer", &PlayerUpgrades::PreviousPlayer);
    t.Method("UnlockPlayer", &PlayerUpgrades::UnlockPlayer);
    t.Method("SelectPlayerToPlay", &PlayerUpgrades::SelectPlayerToPlay);
    t.Method("UpgradeHealth", &PlayerUpgrades::UpgradeHealth);
    t.Method("UpgradeStamina", &PlayerUpgrades::UpgradeStamina);
    t.Method("UpgradeMana", &PlayerUpgrades::UpgradeMana);
    t.Method("UpgradeLungCapacity", &PlayerUpgrades::UpgradeLungCapacity);
    t.Method("HealthUpgrade", &PlayerUpgrades::HealthUpgrade);
    t.Method("StaminaUpgrade", &PlayerUpgrades::StaminaUpgrade);
    t.Method("ManaUpgrade", &PlayerUpgrades::ManaUpgrade);
    t.Method("LungCapacityUpgrade", &PlayerUpgrades::LungCapacityUpgrade);
    t.Method("StrengthUpgrade", &PlayerUpgrades::StrengthUpgrade);
    t.Method("SpeedUpgrade", &PlayerUpgrades::SpeedUpgrade);
    t.Method("AttackUpgrade", &PlayerUpgrades::AttackUpgrade);
    t.Method("NotEnoughCoins", &PlayerUpgrades::NotEnoughCoins);
    t.Method("NotEnoughCoinsFalse", &PlayerUpgrades::NotEnoughCoinsFalse);
    t.Method("FullyUpgraded", &PlayerUpgrades::FullyUpgraded);
    t.Method("FullyUpgradeFalse", &PlayerUpgrades::FullyUpgradeFalse);
    t.Method("Initialize", &PlayerUpgrades::Initialize);
}
