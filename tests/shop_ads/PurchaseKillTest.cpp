// The kill test: a child process buys in the shop, earns coins and completes levels while the parent kills it
// (SIGKILL) at a random moment; then the game starts again on the same data folder. Every time, the save and
// the preference store must load and agree: the state after the restart is exactly the state after some number
// of whole operations of the child, never a purchase paid without its goods or goods without the payment.
//
// 50 kills by default; BRIMWALD_KILL_TEST_KILLS=1000 for the longer run (docs/preferences.md).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>

#include "core/game/GameManager.h"
#include "platform/packages/creature/FloatVariable.h"
#include "platform/services/Application.h"
#include "platform/services/Preferences.h"
#include "services/ServicesTestSupport.h"
#include "shop_ads/PlayerUpgrades.h"
#include "story/StoryTestSupport.h"

using engine::Preferences;
using engine::Str;
using testing_support::TestWorld;

namespace {

constexpr int k_Dragons = 3;
constexpr int k_OperationsPerRun = 10;

// What a player would notice of both stores.
struct Snapshot {
    int balance = 0;
    std::vector<Core::Data::LevelSaveData> levels;
    std::vector<int> ints;
    std::vector<float> abilities;
    bool operator==(const Snapshot&) const = default;
};

// One run of the game on `folder`: start (settling what a crash left), open the shop, then `operations` random
// operations chosen by `seed`, one per frame. `onStep` sees the state after the start and after each operation.
void PlaySession(const std::filesystem::path& folder, int operations, std::uint64_t seed,
                 const std::function<void(const Snapshot&)>& onStep) {
    engine::Application::SetDataFolder(folder);
    Preferences::Open(folder / "prefs.sqlite3");
    {
        TestWorld world;
        story_testing::MakeCatalogue(world.world(), {{"story1", "S1"}, {"story2", "S2"}, {"story3", "S3"}});
        world.Load(R"({"objects":[{"id":"first","components":[{"type":"Core.Game.GameManager",
                       "levelList":"@test/catalogue"}]}]})");
        world->DontDestroyOnLoad(*world.Find("first"));
        std::vector<creature::FloatVariable*> health;
        for (int k = 0; k < k_Dragons; ++k)
            for (const char* ability : {"health", "stamina", "mana", "lungcapacity"}) {
                auto* v = world->assets().Create<creature::FloatVariable>(Str("test/d", k, "/", ability));
                v->value = 100;
                v->preferenceKey = Str(ability, "Value", k);
                v->OnAssetLoaded();
                if (std::string(ability) == "health") health.push_back(v);
            }
        world.LoadFixture("shop_ads/shop3.json");
        world.Step();
        auto* manager = Core::Game::GameManager::instance();
        auto* shop = world.Find<PlayerUpgrades>("shop");

        auto snapshot = [&] {
            Snapshot s;
            s.balance = manager->GetCurrency();
            s.levels = manager->dataStore().completedLevels;
            for (int k = 0; k < k_Dragons; ++k) {
                for (const char* key : {"HealthPrice", "ManaPrice", "Health", "Strength", "StrengthPrice",
                                        "LockedPlayer", "UnlockPrice"})
                    s.ints.push_back(Preferences::GetInt(Str(key, k), -1));
                s.abilities.push_back(health[static_cast<std::size_t>(k)]->Value());
            }
            s.ints.push_back(Preferences::HasKey("PendingPurchase") ? 1 : 0);
            return s;
        };
        if (onStep) onStep(snapshot());
        std::mt19937_64 random(seed);
        for (int n = 0; n < operations; ++n) {
            switch (random() % 8) {
                case 0: shop->UpgradeHealth(); break;
                case 1: shop->UpgradeMana(); break;
                case 2: shop->HealthUpgrade(); break;
                case 3: shop->StrengthUpgrade(); break;
                case 4: shop->UnlockPlayer(); break;
                case 5: shop->NextPlayer(); break;
                case 6: manager->AddCurrency(static_cast<int>(random() % 400000)); break;
                default: manager->CompleteLevel(Str("story", 1 + random() % 3), static_cast<int>(random() % 4)); break;
            }
            world.Step();
            if (onStep) onStep(snapshot());
        }
    }
    // Nothing of the store may cross the next fork.
    Preferences::UseMemory();
}

int Kills() {
    const char* text = std::getenv("BRIMWALD_KILL_TEST_KILLS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 50;
}

TEST(PurchaseKillTest, EveryKillLeavesBothStoresLoadableAndInAgreement) {
    story_testing::FreshProfile profile;
    testsupport::ScopedEnv device("BRIMWALD_DEVICE_ID", "kill-test");
    // In memory when the machine has a memory file system: the stores still sync, but a sync costs nothing there,
    // and what is tested is the order of writes, not the disk.
    std::optional<testsupport::ScopedEnv> tmp;
    if (std::filesystem::is_directory("/dev/shm")) tmp.emplace("TMPDIR", "/dev/shm");
    testsupport::TempFolder folder, scratch;
    const std::filesystem::path game = folder / "data";
    std::mt19937_64 random(20261223);
    const int kills = Kills();
    int killedEarly = 0, killedLate = 0;
    for (int round = 0; round < kills; ++round) {
        const std::uint64_t seed = random();
        // What the child will do, step by step: the same run on a copy of the folder.
        const std::filesystem::path copy = scratch / Str("run", round);
        std::filesystem::create_directories(game);
        std::filesystem::copy(game, copy, std::filesystem::copy_options::recursive);
        std::vector<Snapshot> states;
        const auto started = std::chrono::steady_clock::now();
        PlaySession(copy, k_OperationsPerRun, seed, [&](const Snapshot& s) { states.push_back(s); });
        const auto runTime = std::chrono::steady_clock::now() - started;
        std::filesystem::remove_all(copy);

        engine::Application::ResetForTesting();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PlaySession(game, k_OperationsPerRun, seed, nullptr);
            ::_exit(0);
        }
        const auto wait = std::chrono::microseconds(random() % static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(runTime).count() * 12 / 10 + 1));
        std::this_thread::sleep_for(wait);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++killedLate;
        else ++killedEarly;

        // The game starts again: the save loads, a purchase cut short is settled, and the state is one the child
        // passed through.
        engine::LogCapture log;
        std::vector<Snapshot> restarted;
        PlaySession(game, 0, seed, [&](const Snapshot& s) { restarted.push_back(s); });
        ASSERT_EQ(restarted.size(), 1u);
        EXPECT_FALSE(log.Contains("Failed to load data")) << "round " << round;
        for (const engine::LogEntry& entry : log.Entries())
            EXPECT_NE(entry.level, engine::LogLevel::Error) << "round " << round << ": " << entry.message;
        EXPECT_EQ(restarted.front().ints.back(), 0) << "round " << round << ": a pending purchase is left";
        bool known = std::find(states.begin(), states.end(), restarted.front()) != states.end();
        EXPECT_TRUE(known) << "round " << round << " (seed " << seed << "): the stores disagree, balance "
                           << restarted.front().balance;
        if (!known) break;
    }
    // Kills must land inside the runs, not only after they ended (on a loaded machine the child's pace differs
    // from the rehearsal's, so only a fair share is asked for).
    EXPECT_GT(killedLate, kills / 4) << killedEarly << " runs finished before the kill";
}

}  // namespace
