// The shipped story content fits together: every catalogue level loads, holds the whole shop roster in the
// same order for the spawner, three stars, its checkpoints and an enemy whose death and the player's count.
#include <gtest/gtest.h>

#include "core/game/LevelList.h"
#include "core/utilities/Star.h"
#include "core/utilities/Thing.h"
#include "platform/packages/creature/AIControl.h"
#include "platform/packages/creature/Health.h"
#include "platform/packages/creature/PlayerInput.h"
#include "shop_ads/PlayerUpgrades.h"
#include "story/LevelManagerNew.h"
#include "story/SpawnPlayer.h"
#include "story/StoryTestSupport.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Loads the shop, the catalogue and then each catalogue level in a world of its own, and checks
// that they agree. The shop gives the reference list of dragons, each story level's spawner must
// match it entry by entry, and the level is then played to a win by meeting its goals one at a
// time.
TEST(StoryScenes, EveryCatalogueLevelHoldsTheShopRosterAndItsGoals) {
    story_testing::FreshProfile profile;
    std::vector<std::string> shopModels;
    {
        // The shop world lives only in this block. Just the asset paths are kept, as plain strings
        // that outlast it.
        TestWorld shop;
        shop->LoadSceneNow("Shop");
        auto* upgrades = shop->FindFirstObjectOfType<PlayerUpgrades>();
        ASSERT_NE(upgrades, nullptr);
        ASSERT_EQ(upgrades->Character.size(), 12u);
        // The path of the health asset serves as the dragon's identity, for comparison with the
        // spawner's entries.
        for (const auto& dragon : upgrades->Character) shopModels.push_back(dragon.PlayerHealth->assetPath());
    }
    TestWorld catalogueWorld;
    auto* catalogue = catalogueWorld->assets().Load<Core::Game::LevelList>("levels/catalogue");
    ASSERT_GE(catalogue->Count(), 3);
    for (const auto& level : *catalogue) {
        SCOPED_TRACE(level.sceneName);
        // Equal bounds would always pay the same amount, so shipped levels need a real range.
        EXPECT_LT(level.MinReward, level.MaxReward);
        TestWorld w;
        w->LoadSceneNow(level.sceneName);
        w.Step();
        // The catalogue also lists tower-defence levels; only story levels hold the roster.
        if (!w->FindFirstObjectOfType<LevelManagerNew>()) continue;
        auto* spawner = w->FindFirstObjectOfType<SpawnPlayer>();
        ASSERT_NE(spawner, nullptr);
        // An ASSERT, since the loop below uses the shop's indices on the spawner's list.
        ASSERT_EQ(spawner->player.size(), shopModels.size());
        for (std::size_t k = 0; k < shopModels.size(); ++k) {
            auto* health = spawner->player[k]->GetComponent<creature::Health>();
            ASSERT_NE(health, nullptr);
            // The order matters as much as the content: the stored choice is an index, so a
            // swapped pair would put a different dragon in the level from the one chosen.
            EXPECT_EQ(health->maxHealthVariable->assetPath(), shopModels[k]) << "roster entry " << k;
        }
        // The spawner has run during the step, so just the chosen dragon's input is found.
        EXPECT_EQ(w->FindObjectsOfType<creature::PlayerInput>().size(), 1u);
        EXPECT_EQ(w->FindObjectsOfType<Core::Utilities::Star>().size(), 3u);
        EXPECT_GE(w->FindObjectsOfType<Core::Utilities::Thing>().size(), 3u);

        // Winning takes both goals: every checkpoint and the enemy dragon.
        auto* manager = LevelManagerNew::instance();
        for (auto* thing : w->FindObjectsOfType<Core::Utilities::Thing>()) thing->gameObject().SetActive(false);
        w.Step(2);
        // Checkpoints alone must not win while the enemy is alive.
        EXPECT_FALSE(manager->isGameOver());
        auto enemies = w->FindObjectsOfType<creature::AIControl>();
        ASSERT_EQ(enemies.size(), 1u);
        enemies[0]->GetComponent<creature::Health>()->Kill();
        w.Step();
        EXPECT_EQ(manager->levelState(), MyLevelState::Win);
    }
}

TEST(StoryScenes, ThePlayersDeathLosesTheLevel) {
    story_testing::FreshProfile profile;
    Preferences::SetInt("SelectedPlayer", 7);
    TestWorld w;
    w->LoadSceneNow("Level1");
    w.Step();
    auto* player = w->FindFirstObjectOfType<creature::PlayerInput>();
    ASSERT_NE(player, nullptr);
    // Confirms that stored index 7 picked dragon7, so the kill below hits the chosen dragon and
    // not a default one.
    EXPECT_EQ(player->gameObject().fileId(), "dragon7");
    player->GetComponent<creature::Health>()->Kill();
    // No frame is stepped in between, so the death must reach the level manager within the call.
    EXPECT_EQ(LevelManagerNew::instance()->levelState(), MyLevelState::Lose);
}

}  // namespace

namespace {

TEST(RaceScene, TheChosenDragonWaitsForTheCountdown) {
    story_testing::FreshProfile profile;
    Preferences::SetInt("SelectedPlayer", 3);
    // A frame of 0.0625 seconds is 1/16, which binary floating point holds exactly, so sixteen
    // frames add up to one second without rounding.
    TestWorld w(0.0625f);
    w->LoadSceneNow("Race");
    w.Step();
    auto* input = w.Find<creature::PlayerInput>("dragon3");
    ASSERT_TRUE(w.Find("dragon3")->activeSelf());
    // The dragon is in the scene from the start and only its input is held back.
    EXPECT_FALSE(input->enabled());
    w.StepSeconds(4.1f);
    EXPECT_TRUE(input->enabled());
    // The rival is checked after the same wait, so both racers are under way once the countdown
    // ends.
    EXPECT_TRUE(w.Find<creature::AIControl>("rival")->running());
}

}  // namespace
