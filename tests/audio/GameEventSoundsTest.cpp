// The components that raise the game's events play their sounds on their audio source: a creature hurt or
// killed, the race's countdown, a tower built, upgraded and sold, the flight game's wings; a sound whose object
// leaves with the event (a killed enemy, a sold tower) plays out after it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/packages/creature/Health.h"
#include "platform/packages/creature/WingBeatSound.h"
#include "platform/ui/Text.h"
#include "story/race/DragonRacingManager.h"
#include "support/TestWorld.h"
#include "towerdefense/BattleFixture.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerPlacementGrid.h"
#include "towerdefense/towers/TowerPurchase.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The clips the playout holds, oldest first.
std::vector<std::string> PlayingOut(World& w) {
    // Names rather than clips, so that the result compares directly with the lists in the cases.
    std::vector<std::string> names;
    for (const auto& e : w.System<AudioPlayout>()->entries()) names.push_back(e.voice.clip->name());
    return names;
}

// The name is what the play logs and the playout are compared by, so give each clip in a test its
// own.
AudioClip* Clip(TestWorld& w, const char* name, float length = 0.5f) {
    auto* clip = w->assets().Create<AudioClip>(name);
    clip->length = length;
    return clip;
}

// The blows are dealt in order within one frame. heardOnTheSource is the source's log of starts;
// heardPlayingOut is what the playout took over because the object left, and is empty when the
// creature stays.
struct HealthCase {
    const char* name;
    std::vector<float> blows;
    bool deactivateOnDeath;
    bool withSounds;
    std::vector<std::string> heardOnTheSource;
    std::vector<std::string> heardPlayingOut;
};

class CreatureSounds : public ::testing::TestWithParam<HealthCase> {};

TEST_P(CreatureSounds, HurtOnEachBlowThatDoesNotKillAndTheDeathOnce) {
    const HealthCase& c = GetParam();
    TestWorld w;
    auto* enemy = w.Create("enemy");
    auto* source = enemy->AddComponent<AudioSource>();
    auto* health = enemy->AddComponent<creature::Health>();
    health->maxHealth = 30;
    // Raising maxHealth is not relied on to fill the health up; without the revive the blows in
    // the cases would not be measured against 30.
    health->Revive();  // at the new maximum
    health->deactivateOnDeath = c.deactivateOnDeath;
    if (c.withSounds) {
        health->hurtSound = Clip(w, "hurt");
        health->deathSound = Clip(w, "death");
    }
    w.Step();
    // No step between the blows, so an earlier hurt sound is still playing when the death comes.
    for (float blow : c.blows) health->TakeDamage(blow);
    EXPECT_EQ(source->playLog(), c.heardOnTheSource);
    EXPECT_EQ(PlayingOut(w.world()), c.heardPlayingOut);
}

// With 30 health, blows of 10 and 25 leave 20 and then kill: one hurt, one death, and as the enemy
// deactivates, both unfinished sounds move to the playout. A first blow of 40 kills outright, so
// no hurt is heard. With deactivateOnDeath off the source stays active and keeps its sound, so
// nothing plays out.
INSTANTIATE_TEST_SUITE_P(
    Sound, CreatureSounds,
    ::testing::Values(HealthCase{"HurtTwice", {10, 10}, true, true, {"hurt", "hurt"}, {}},
                      HealthCase{"KilledAndGoneStillRoars", {10, 25}, true, true, {"hurt", "death"}, {"hurt", "death"}},
                      HealthCase{"KilledAndStaying", {40}, false, true, {"death"}, {}},
                      HealthCase{"BlowsAfterDeathAreSilent", {40, 10, 10}, false, true, {"death"}, {}},
                      HealthCase{"NoSoundsSet", {10, 40}, true, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RaceCountdown, BeepsEachNumberThenGo) {
    TestWorld w(0.25f);
    auto* go = w.Create("race");
    auto* source = go->AddComponent<AudioSource>();
    auto* race = go->AddComponent<DragonRacingManager>();
    race->CountdownTimetxt = Ref<Text>(w.Create("countdown")->AddComponent<Text>());
    race->CountdownTime = 3;
    race->audioSource = Ref<AudioSource>(source);
    race->countdownSound = Clip(w, "beep", 0.1f);
    race->goSound = Clip(w, "go", 0.1f);
    // Three beeps one second apart span two seconds, so 2.1 s takes in the third but stops well
    // before the go.
    w.StepSeconds(2.1f);
    EXPECT_EQ(source->playLog(), (std::vector<std::string>{"beep", "beep", "beep"})) << "3, 2, 1 one second apart";
    // About 4.1 s in all: the go has sounded, once and with no fourth beep, and the race is on.
    w.StepSeconds(2.0f);
    EXPECT_EQ(source->playLog(), (std::vector<std::string>{"beep", "beep", "beep", "go"}));
    EXPECT_TRUE(race->raceStarted());
}

TEST(TowerSounds, BuildUpgradeAndSellAreHeardFailuresAreNot) {
    // The shipped Laser tower of the battle fixture's library, with its shipped sounds.
    TestWorld w;
    battle_testing::LoadLevel(w, {});
    auto* grid = w.Find<TowerDefense::Towers::TowerPlacementGrid>("grid");
    using TowerDefense::Towers::TowerPurchase;
    // The tower is bought through the same calls for buying, upgrading and selling throughout, so
    // the sounds are checked where the result of each purchase is decided.
    TowerDefense::Towers::Tower* laser = TowerPurchase::BuyAndPlace("Laser", *grid, {0, 0});
    ASSERT_NE(laser, nullptr);
    auto* source = laser->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr) << "the tower has no source of its own";
    EXPECT_GT(source->spatialBlend, 0.0f) << "heard from where it stands";
    EXPECT_EQ(source->playLog(), (std::vector<std::string>{"tower_build"}));
    ASSERT_EQ(TowerPurchase::Upgrade(*laser), TowerDefense::Towers::TowerPurchaseResult::Done);
    ASSERT_EQ(TowerPurchase::Upgrade(*laser), TowerDefense::Towers::TowerPurchaseResult::Done);
    // The third upgrade is refused, and the log below must still show only two: a refusal makes no
    // sound.
    EXPECT_NE(TowerPurchase::Upgrade(*laser), TowerDefense::Towers::TowerPurchaseResult::Done) << "at its top";
    EXPECT_EQ(source->playLog(), (std::vector<std::string>{"tower_build", "tower_upgrade", "tower_upgrade"}));
    // After the sale the tower lives only until the frame ends, so neither laser nor source may be
    // used past the next step.
    ASSERT_EQ(TowerPurchase::Sell(*laser), TowerDefense::Towers::TowerPurchaseResult::Done);
    w.Step();  // the tower is gone at the end of the frame; its sale still plays
    const std::vector<std::string> out = PlayingOut(w.world());
    // Searched for rather than compared as a whole list, since the build and upgrade sounds were
    // started in the same frame and may be playing out beside it.
    EXPECT_NE(std::find(out.begin(), out.end(), "tower_sell"), out.end());
}

TEST(WingBeatSound, WithoutADragonTheWingsBeatFromTheStart) {
    // The flight game's dragon never lands.
    TestWorld w(0.1f);
    auto* go = w.Create("runner-dragon");
    // No Dragon is added beside the source, and WingBeatSound then beats as if always in flight.
    go->AddComponent<AudioSource>();
    auto* wings = go->AddComponent<creature::WingBeatSound>();
    wings->clip = Clip(w, "wing_beat", 0.2f);
    wings->interval = 0.5f;
    w.Step();
    EXPECT_EQ(wings->beats(), 1);
    // The first beat came with the first frame. Another 1.05 s at one beat each 0.5 s adds two,
    // and the next would be due only at about 1.5 s.
    w.StepSeconds(1.05f);
    EXPECT_EQ(wings->beats(), 3);
}

}  // namespace
