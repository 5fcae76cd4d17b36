// The dragon shop: seeding once per device, paging, unlocking, upgrades whose shared prices double.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <limits>
#include <optional>
#include <stdexcept>

#include "core/economy/Purchase.h"
#include "platform/services/DurableFile.h"
#include "platform/services/PlayerNotice.h"

#include "platform/packages/creature/FloatVariable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shop_ads/PlayerUpgrades.h"
#include "story/StoryTestSupport.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Builds a small world with the shop for each test. The saved profile belongs to the fixture and
// not to the world, so calling Open again in one test acts like a later visit to the shop.
class ShopUpgrades : public ::testing::Test {
protected:
    // Opens the three-dragon shop with `coins` in the saved balance.
    void Open(std::optional<int> coins = 100) {
        // The old world is destroyed first: assigning straight away would build the new one while
        // the old one still exists, and both would share static state such as the game manager's
        // instance.
        world.reset();
        world = std::make_unique<TestWorld>();
        story_testing::MakeCatalogue(world->world(), {});
        // As in the game, the level-progress manager exists (it is persistent) before the shop's scene loads its
        // assets; the scene's own copy then removes itself.
        world->Load(R"({"objects":[{"id":"first","components":[{"type":"Core.Game.GameManager",
                         "levelList":"@test/catalogue"}]}]})");
        world->world().DontDestroyOnLoad(*world->Find("first"));
        for (int k = 0; k < 3; ++k)
            for (const char* ability : {"health", "stamina", "mana", "lungcapacity"}) {
                // Each dragon gets its own four variables under paths like "test/d2/health";
                // Ability looks them up by the same path.
                auto* v = world->world().assets().Create<creature::FloatVariable>(Str("test/d", k, "/", ability));
                v->value = 100;
                if (std::string(ability) == "health") {
                    // As the shipped assets do: the bought value is read back when the asset loads.
                    v->preferenceKey = Str("HealthValue", k);
                    // The key has to be set before this call, which reads the bought value under
                    // it. With nothing saved, the 100 from above remains.
                    v->OnAssetLoaded();
                }
            }
        world->LoadFixture("shop_ads/shop3.json");
        world->Step();
        progress = Core::Game::GameManager::instance();
        // AddCurrency takes a difference, so the wanted balance is reached whatever was saved
        // before: with 50 saved and 300 wanted it adds 250. nullopt keeps the saved balance, as a
        // restart needs.
        if (coins) progress->AddCurrency(*coins - progress->GetCurrency());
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

    // Declared before world, so it is constructed first and destroyed last: a world never outlives
    // the profile it saves to.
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
    // Prices are seeded for dragons 0 to 11, although this shop shows only three. The unlock price
    // grows by 100000 for each, so dragon 11 costs 1100000; the missing HealthPrice12 shows where
    // seeding stops.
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
    // The world is rebuilt but the preferences stay, so seeding must notice the existing keys and
    // leave the 1000 alone.
    Open();
    EXPECT_EQ(Label("ShopHealthPriceText"), "1000");
}

TEST_F(ShopUpgrades, PagingWrapsBothWaysAndShowsOnlyTheShownModel) {
    Open();
    // With three dragons, one step back from 0 lands on 2 and one step on from 2 lands on 0.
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
    // 300 coins less the seeded price of 250 leaves 50; the price goes to 500 and the ability from
    // 100 to 110.
    EXPECT_EQ(progress->GetCurrency(), 50);
    EXPECT_EQ(Label("ShopHealthPriceText"), "500");
    EXPECT_FLOAT_EQ(Ability(2, "health")->Value(), 110);
    EXPECT_FLOAT_EQ(world->Find<Slider>("HealthSlider")->value(), 110);

    // Short of coins: the message shows for 3 s and nothing changes.
    shop->UpgradeHealth();
    // Both kinds of health purchase read the same price, 500, and are refused with 50 coins.
    shop->HealthUpgrade();
    EXPECT_TRUE(Active("not-enough"));
    EXPECT_EQ(progress->GetCurrency(), 50);
    EXPECT_FLOAT_EQ(Ability(2, "health")->Value(), 110);
    EXPECT_EQ(Preferences::GetInt("Health2"), 0);
    // A little longer than the 3 s of the message, so frame rounding doesn't decide the result.
    world->StepSeconds(3.2f);
    EXPECT_FALSE(Active("not-enough"));

    // 50 + 450 is exactly the price of 500: a balance equal to the price is enough and ends at 0.
    progress->AddCurrency(450);
    shop->HealthUpgrade();  // the level family pays the doubled price and doubles it again
    EXPECT_EQ(progress->GetCurrency(), 0);
    EXPECT_EQ(Preferences::GetInt("Health2"), 1);
    EXPECT_EQ(Label("ShopHealthPriceText"), "1000");
}

TEST_F(ShopUpgrades, PricesNearTheLimitStopDoublingAtTheLargestBalance) {
    Open();
    // Doubling 1500000000 would give 3000000000, beyond the largest int of 2147483647, so the new
    // price must be capped instead of overflowing.
    Preferences::SetInt("HealthPrice0", 1'500'000'000);
    Preferences::SetInt("AttackPrice0", 1'500'000'000);
    progress->AddCurrency(std::numeric_limits<int>::max());  // the balance saturates at the largest int
    shop->UpgradeHealth();
    EXPECT_EQ(Preferences::GetInt("HealthPrice0"), std::numeric_limits<int>::max());
    EXPECT_EQ(Label("ShopHealthPriceText"), std::to_string(std::numeric_limits<int>::max()));
    // The first purchase left 647483647 coins; adding the largest int saturates again, so the
    // second purchase also starts from a full balance.
    progress->AddCurrency(std::numeric_limits<int>::max());
    shop->AttackUpgrade();
    EXPECT_EQ(Preferences::GetInt("AttackPrice0"), std::numeric_limits<int>::max());
    EXPECT_EQ(progress->GetCurrency(), std::numeric_limits<int>::max() - 1'500'000'000);
}

TEST_F(ShopUpgrades, FullAbilitiesAndLevelsRefuseFurtherPurchases) {
    Open(10000);
    Ability(0, "mana")->SetValue(1005);
    // Initialize is run again after the value was set directly, so that the labels are worked out
    // from it.
    shop->Initialize();
    EXPECT_EQ(Label("ShopManaPriceText"), "FULL");
    shop->UpgradeMana();
    EXPECT_TRUE(Active("full"));
    EXPECT_EQ(progress->GetCurrency(), 10000);

    // Strength is never priced: eleven free purchases take the level to 11, the next is refused.
    for (int n = 0; n < 11; ++n) shop->StrengthUpgrade();
    EXPECT_EQ(Preferences::GetInt("Strength0"), 11);
    // The "full" message of the refused mana purchase has to disappear first; otherwise the last
    // check would pass on the old message.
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
    // 150000 coins don't cover 200000, so dragon 2 stays locked; one page back, dragon 1 costs
    // 100000 and leaves 50000.
    shop->UnlockPlayer();
    EXPECT_TRUE(Active("not-enough"));
    EXPECT_EQ(Preferences::GetInt("LockedPlayer2"), 0);
    shop->PreviousPlayer();
    shop->UnlockPlayer();
    // The stored value reads the other way round from its key: 1 means unlocked, and 0 or no entry
    // means still locked.
    EXPECT_EQ(Preferences::GetInt("LockedPlayer1"), 1);
    EXPECT_EQ(progress->GetCurrency(), 50000);
    EXPECT_TRUE(Active("play"));
    EXPECT_FALSE(Active("UnlockPlayerText"));
    shop->SelectPlayerToPlay();
    EXPECT_EQ(Preferences::GetInt("SelectedPlayer"), 1);
}

// ---- Purchases: all or nothing across the save and the preference store --------------------------------------

class ShopPurchases : public ShopUpgrades {
protected:
    // Uses the store on file instead of memory, because these tests are about what survives a
    // restart.
    void SetUp() override { Preferences::Open(PrefsFile()); }
    static std::filesystem::path PrefsFile() { return engine::Application::DataFolder() / "prefs.sqlite3"; }
    // The game quits and starts again on the same data folder, and the shop opens on dragon `k`.
    void Restart(int k) {
        // The order matters: the world goes first so that anything it still saves reaches the open
        // store, then UseMemory closes the file and drops the values in memory, and Open reads
        // back only what is on disk.
        world.reset();
        Preferences::UseMemory();
        Preferences::Open(PrefsFile());
        Open(std::nullopt);
        // The shop opens on dragon 0, so k steps forward show dragon k.
        for (int n = 0; n < k; ++n) shop->NextPlayer();
    }
};

// Pays through the game manager, then dies at a chosen point, as a killed process would.
struct CrashingWallet : Core::Economy::CoinWallet {
    Core::Game::GameManager& manager;
    bool afterSaving;
    CrashingWallet(Core::Game::GameManager& m, bool after) : manager(m), afterSaving(after) {}
    int Balance() const override { return manager.Balance(); }
    int BalanceAtStart() const override { return manager.BalanceAtStart(); }
    void Pay(int price) override {
        // With afterSaving the manager really takes and saves the coins before the exception;
        // without it nothing is paid. Either way Purchase never gets control back after Pay, so it
        // can't finish its own bookkeeping.
        if (afterSaving) manager.Pay(price);
        throw std::runtime_error("killed");
    }
};

TEST_F(ShopPurchases, AnAbilityBoughtIsStillThereAfterARestart) {
    Open(300);
    shop->NextPlayer();
    shop->NextPlayer();
    shop->UpgradeHealth();
    Restart(2);
    EXPECT_FLOAT_EQ(Ability(2, "health")->Value(), 110);
    EXPECT_FLOAT_EQ(world->Find<Slider>("HealthSlider")->value(), 110);
    EXPECT_EQ(Label("ShopHealthPriceText"), "500");
    EXPECT_EQ(progress->GetCurrency(), 50);
    // The upgrade was bought for dragon 2 only; its neighbour must not pick up the value on
    // loading.
    EXPECT_FLOAT_EQ(Ability(1, "health")->Value(), 100);
}

TEST_F(ShopPurchases, NothingIsPaidWhileThePreferenceStoreCannotBeWritten) {
    Open(1000);
    // The notice is static, so an older one is cleared: the text checked below must come from this
    // test.
    engine::PlayerNotice::Clear();
    // Another program holds the store's write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(PrefsFile().c_str(), &other), SQLITE_OK);
    // The lock blocks commits but not reads, so the shop still knows its prices and must refuse
    // because the purchase can't be recorded.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture log;
    shop->UpgradeHealth();
    shop->HealthUpgrade();
    shop->UnlockPlayer();
    EXPECT_EQ(progress->GetCurrency(), 1000);
    // The attempted changes must not linger in memory either, where they would be written by a
    // later commit.
    EXPECT_EQ(Preferences::GetInt("HealthPrice0"), 250);
    EXPECT_EQ(Preferences::GetInt("Health0"), 0);
    EXPECT_FLOAT_EQ(Ability(0, "health")->Value(), 100);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Purchase refused"));
    EXPECT_EQ(engine::PlayerNotice::Current(), std::string(PlayerUpgrades::k_StoreUnavailableNotice));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // With the lock gone the next attempt works at once: 1000 - 250 = 750, and the price doubles
    // to 500.
    shop->UpgradeHealth();
    EXPECT_EQ(progress->GetCurrency(), 750);
    Restart(0);
    EXPECT_EQ(progress->GetCurrency(), 750);
    EXPECT_EQ(Label("ShopHealthPriceText"), "500");
}

TEST_F(ShopPurchases, AFailedSaveUndoesThePurchase) {
    Open(1000);
    // The save file's last step before replacement fails, so the old save with 1000 coins stays in
    // place while the preference store can still be written.
    engine::DurableFile::SetFailureInjectorForTesting(
        [](engine::DurableFile::Step step) { return step != engine::DurableFile::Step::Rename; });
    shop->UpgradeHealth();
    // This upgrade costs nothing, yet it too is undone when the save fails, so the level stays 0.
    shop->StrengthUpgrade();
    // Removed before the restart, which needs working saves again.
    engine::DurableFile::SetFailureInjectorForTesting({});
    EXPECT_EQ(progress->GetCurrency(), 1000);
    EXPECT_EQ(Preferences::GetInt("HealthPrice0"), 250);
    EXPECT_EQ(Preferences::GetInt("Strength0"), 0);
    EXPECT_FLOAT_EQ(Ability(0, "health")->Value(), 100);
    EXPECT_EQ(engine::PlayerNotice::Current(), std::string(PlayerUpgrades::k_SaveFailedNotice));
    // Checks that the undoing itself reached the disk and not only the values in memory.
    Restart(0);
    EXPECT_EQ(progress->GetCurrency(), 1000);
    EXPECT_EQ(Preferences::GetInt("HealthPrice0"), 250);
    EXPECT_FALSE(Preferences::HasKey("HealthValue0"));
}

TEST_F(ShopPurchases, APurchaseCutShortByACrashIsSettledByTheSavedBalance) {
    // The two runs differ only in whether the balance was saved before the crash; that alone must
    // decide whether the purchase is kept.
    for (bool saved : {false, true}) {
        Open(1000);
        const int price = Preferences::GetInt("HealthPrice0");
        CrashingWallet wallet(*progress, saved);
        Core::Economy::Purchase purchase(price);
        // The same two changes a health upgrade makes: the price from 250 to 500 and the ability
        // from 100 to 110.
        purchase.SetInt("HealthPrice0", 2 * price).SetFloat("HealthValue0", 110);
        EXPECT_THROW(purchase.Complete(wallet), std::runtime_error);
        // The record of the unfinished purchase is still there; the next start finds it and
        // settles the matter.
        ASSERT_TRUE(Preferences::HasKey("PendingPurchase"));

        // Capturing begins before Restart, because the purchase is settled and logged during it.
        engine::LogCapture log;
        Restart(0);
        EXPECT_FALSE(Preferences::HasKey("PendingPurchase"));
        if (saved) {
            EXPECT_TRUE(log.Contains("was paid for: it is kept"));
            // 1000 - 250 = 750: the coins are gone, so the player must keep the doubled price and
            // the stronger ability.
            EXPECT_EQ(progress->GetCurrency(), 750);
            EXPECT_EQ(Preferences::GetInt("HealthPrice0"), 500);
            EXPECT_FLOAT_EQ(Ability(0, "health")->Value(), 110);
        } else {
            EXPECT_TRUE(log.Contains("was not paid for: it is undone"));
            EXPECT_EQ(progress->GetCurrency(), 1000);
            EXPECT_EQ(Preferences::GetInt("HealthPrice0"), 250);
            // The key did not exist before the purchase, so undoing it removes the key instead of
            // leaving some value behind.
            EXPECT_FALSE(Preferences::HasKey("HealthValue0"));
            EXPECT_FLOAT_EQ(Ability(0, "health")->Value(), 100);
        }
        // Clears the first run's prices and values from the file as well, so the second run is
        // seeded afresh at 250.
        Preferences::DeleteAll();
        Preferences::Commit();
    }
}

}  // namespace
