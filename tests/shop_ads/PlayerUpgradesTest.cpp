// The dragon shop: seeding once per device, paging, unlocking, upgrades whose shared prices double.
#include <gtest/gtest.h>

#include <limits>

#include "platform/packages/creature/FloatVariable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shop_ads/PlayerUpgrades.h"
#include "story/StoryTestSupport.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class ShopUpgrades : public ::testing::Test {
protected:
    // Opens the three-dragon shop with `coins` in the saved balance.
    void Open(int coins = 100) {
        world.reset();
        world = std::make_unique<TestWorld>();
        story_testing::MakeCatalogue(world->world(), {});
        for (int k = 0; k < 3; ++k)
            for (const char* ability : {"health", "stamina", "mana", "lungcapacity"}) {
                auto* v = world->world().assets().Create<creature::FloatVariable>(Str("test/d", k, "/", ability));
                v->value = 100;
            }
        world->LoadFixture("shop_ads/shop3.json");
        world->Step();
        progress = Core::Game::GameManager::instance();
        progress->AddCurrency(coins - progress->GetCurrency());
        shop = world->Find<PlayerUpgrades>("shop");
    }
    void TearDown() override { world.reset(); }
    std::string Label(const char* id) { return world->Find<Text>(id)->text; }
    bool Active(const char* id) { return world->Find(id)->activeSelf(); }
    creature::FloatVariable* Ability(int k, const char* name) {
        return world->world().assets().Load<creature::FloatVariable>(Str("test/d", k, "/", name));
    }
    std::vector<std::string> PriceLabels() {
        return {Label("ShopHealthPriceText"), Label("ShopStaminaPriceText"), Label("ShopManaPriceText"),
                Label("ShopLungCapacityPriceText")};
    }

    story_testing::FreshProfile profile;
    std::unique_ptr<TestWorld> world;
    Core::Game::GameManager* progress = nullptr;
    PlayerUpgrades* shop = nullptr;
};

using Labels = std::vector<std::string>;

TEST_F(ShopUpgrades, FirstOpeningSeedsEveryDragonOnceAndOwnsOnlyDragonZero) {
    Open();
    EXPECT_EQ(PriceLabels(), (Labels{"250", "210", "270", "280"}));
    EXPECT_TRUE(Active("play"));
    EXPECT_FALSE(Active("unlock"));
    EXPECT_EQ(Label("nameField"), "Dragon 0");
    for (int k : {0, 10, 11}) {
        EXPECT_EQ(Preferences::GetInt(Str("UnlockPrice", k)), k * 100000);
        EXPECT_EQ(Preferences::GetInt(Str("LungCapacityPrice", k)), 280);
    }
    EXPECT_FALSE(Preferences::HasKey("HealthPrice12"));
    EXPECT_FALSE(Preferences::HasKey("StrengthPrice0"));

    shop->NextPlayer();
    EXPECT_EQ(Label("UnlockPlayerText"), "100000");
    EXPECT_TRUE(Active("unlock"));
    EXPECT_TRUE(Active("UnlockPlayerText"));
    EXPECT_FALSE(Active("play"));

    // A second opening keeps what was bought since.
    Preferences::SetInt("HealthPrice0", 1000);
    Open();
    EXPECT_EQ(Label("ShopHealthPriceText"), "1000");
}

TEST_F(ShopUpgrades, PagingWrapsBothWaysAndShowsOnlyTheShownModel) {
    Open();
    shop->PreviousPlayer();
    EXPECT_EQ(shop->i, 2);
    EXPECT_EQ(Label("desField"), "About dragon 2");
    EXPECT_TRUE(Active("model2"));
    EXPECT_FALSE(Active("model0"));
    shop->NextPlayer();
    EXPECT_EQ(shop->i, 0);
    EXPECT_TRUE(Active("model0"));
    EXPECT_FALSE(Active("model2"));
}

TEST_F(ShopUpgrades, AbilityPurchaseDoublesThePriceItSharesWithTheLevelUpgrade) {
    Open(300);
    shop->NextPlayer();
    shop->NextPlayer();
    shop->UpgradeHealth();
    EXPECT_EQ(progress->GetCurrency(), 50);
    EXPECT_EQ(Label("ShopHealthPriceText"), "500");
    EXPECT_FLOAT_EQ(Ability(2, "health")->Value(), 110);
    EXPECT_FLOAT_EQ(world->Find<Slider>("HealthSlider")->value(), 110);

    // Short of coins: the message shows for 3 s and nothing changes.
    shop->UpgradeHealth();
    shop->HealthUpgrade();
    EXPECT_TRUE(Active("not-enough"));
    EXPECT_EQ(progress->GetCurrency(), 50);
    EXPECT_FLOAT_EQ(Ability(2, "health")->Value(), 110);
    EXPECT_EQ(Preferences::GetInt("Health2"), 0);
    world->StepSeconds(3.2f);
    EXPECT_FALSE(Active("not-enough"));

    progress->AddCurrency(450);
    shop->HealthUpgrade();  // the level family pays the doubled price and doubles it again
    EXPECT_EQ(progress->GetCurrency(), 0);
    EXPECT_EQ(Preferences::GetInt("Health2"), 1);
    EXPECT_EQ(Label("ShopHealthPriceText"), "1000");
}

TEST_F(ShopUpgrades, PricesNearTheLimitStopDoublingAtTheLargestBalance) {
    Open();
    Preferences::SetInt("HealthPrice0", 1'500'000'000);
    Preferences::SetInt("AttackPrice0", 1'500'000'000);
    progress->AddCurrency(std::numeric_limits<int>::max());  // the balance saturates at the largest int
    shop->UpgradeHealth();
    EXPECT_EQ(Preferences::GetInt("HealthPrice0"), std::numeric_limits<int>::max());
    EXPECT_EQ(Label("ShopHealthPriceText"), std::to_string(std::numeric_limits<int>::max()));
    progress->AddCurrency(std::numeric_limits<int>::max());
    shop->AttackUpgrade();
    EXPECT_EQ(Preferences::GetInt("AttackPrice0"), std::numeric_limits<int>::max());
    EXPECT_EQ(progress->GetCurrency(), std::numeric_limits<int>::max() - 1'500'000'000);
}

TEST_F(ShopUpgrades, FullAbilitiesAndLevelsRefuseFurtherPurchases) {
    Open(10000);
    Ability(0, "mana")->SetValue(1005);
    shop->Initialize();
    EXPECT_EQ(Label("ShopManaPriceText"), "FULL");
    shop->UpgradeMana();
    EXPECT_TRUE(Active("full"));
    EXPECT_EQ(progress->GetCurrency(), 10000);

    // Strength is never priced: eleven free purchases take the level to 11, the next is refused.
    for (int n = 0; n < 11; ++n) shop->StrengthUpgrade();
    EXPECT_EQ(Preferences::GetInt("Strength0"), 11);
    world->StepSeconds(3.2f);
    EXPECT_FALSE(Active("full"));
    shop->StrengthUpgrade();
    EXPECT_EQ(Preferences::GetInt("Strength0"), 11);
    EXPECT_TRUE(Active("full"));
    EXPECT_EQ(progress->GetCurrency(), 10000);
}

TEST_F(ShopUpgrades, UnlockingNeedsTheCoinsThenTheDragonCanBeChosen) {
    Open(150000);
    shop->NextPlayer();
    shop->NextPlayer();  // dragon 2 costs 200000
    shop->UnlockPlayer();
    EXPECT_TRUE(Active("not-enough"));
    EXPECT_EQ(Preferences::GetInt("LockedPlayer2"), 0);
    shop->PreviousPlayer();
    shop->UnlockPlayer();
    EXPECT_EQ(Preferences::GetInt("LockedPlayer1"), 1);
    EXPECT_EQ(progress->GetCurrency(), 50000);
    EXPECT_TRUE(Active("play"));
    EXPECT_FALSE(Active("UnlockPlayerText"));
    shop->SelectPlayerToPlay();
    EXPECT_EQ(Preferences::GetInt("SelectedPlayer"), 1);
}

}  // namespace
