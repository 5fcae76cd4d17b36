// The story result screen: score from the stars left, what is recorded, the reward test and its bounds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/render/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "story/LevelManagerNew.h"
#include "story/MyEndGameScreen.h"
#include "story/StoryTestSupport.h"

using namespace engine;
using story_testing::Level;
using testing_support::TestWorld;

namespace {

// Plays the end of a level against a fresh profile and a small catalogue. A test calls Open, ends
// the level through the level manager, then reads the screen's labels, colour and star trigger,
// and compares the progress manager's stars and currency with what was there before.
class StoryEndScreen : public ::testing::Test {
protected:
    // Opens the fixture as scene `scene` of a two-level catalogue; `starsGathered` stars are collected.
    void Open(const std::string& scene, int starsGathered, int minReward = 10, int maxReward = 100) {
        // A test may call Open several times, so the old world goes first, then the profile it ran
        // on, and only then are new ones made. TearDown keeps the same order.
        world.reset();
        profile.reset();
        profile = std::make_unique<story_testing::FreshProfile>();
        world = std::make_unique<TestWorld>();
        TestWorld& w = *world;
        // Level1 gets the reward bounds under test and has a level after it; Level2 is the last
        // entry. The catalogue is in place before the scene loads.
        story_testing::MakeCatalogue(w.world(), {{"first", "Level1", minReward, maxReward}, {"last", "Level2"}});
        std::ifstream in(testing_support::FixturePath("story/end_screen.json"));
        std::stringstream text;
        text << in.rdbuf();
        w.Load(text.str(), scene);
        // A gathered star is an inactive one. With starsGathered at 2, star1 and star2 are
        // switched off and star3 is left.
        for (int k = 1; k <= starsGathered; ++k) w.Find("star" + std::to_string(k))->SetActive(false);
        w.Step();
        progress = Core::Game::GameManager::instance();
        level = LevelManagerNew::instance();
        screen = w.Find<MyEndGameScreen>("screen");
        // Kept so that rewards are checked as a difference, whatever balance the profile starts
        // with.
        balanceBefore = progress->GetCurrency();
    }
    void TearDown() override {
        world.reset();
        profile.reset();
    }
    bool Shown() { return world->Find<Canvas>("screen")->enabled(); }
    // The button counts as offered only when its object is active and its canvas is enabled as
    // well.
    bool NextShown() { return world->Find("next")->activeSelf() && world->Find<Canvas>("next")->enabled(); }
    std::string Label(const char* id) { return world->Find<Text>(id)->text; }
    const std::vector<std::string>& Triggers() { return world->Find<Animator>("score")->triggerLog(); }
    void Step(int frames) { world->Step(frames); }

    std::unique_ptr<story_testing::FreshProfile> profile;
    std::unique_ptr<TestWorld> world;
    Core::Game::GameManager* progress = nullptr;
    LevelManagerNew* level = nullptr;
    MyEndGameScreen* screen = nullptr;
    int balanceBefore = 0;
};

TEST_F(StoryEndScreen, HiddenUntilTheLevelEnds) {
    Open("Level1", 3);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(NextShown());
}

TEST_F(StoryEndScreen, GoodWinOffersTheNextLevelAndCountsTheRewardUp) {
    Open("Level1", 3);
    level->Win();
    // No frame is stepped after Win, so the screen has to react within that call.
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Label("message"), "LEVEL FIRST COMPLETE!");
    EXPECT_EQ(world->Find<Image>("background")->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(Triggers(), std::vector<std::string>{"WinStar3"});
    EXPECT_EQ(progress->GetStarsForLevel("first"), 3);
    EXPECT_TRUE(NextShown());
    int reward = screen->lastReward();
    EXPECT_GE(reward, 10);
    // The upper bound is exclusive: bounds of 10 and 100 allow 10 to 99.
    EXPECT_LE(reward, 99);
    EXPECT_EQ(progress->GetCurrency(), balanceBefore + reward);
    // The whole reward is already in the balance while the label starts at one coin and gains one
    // per frame. The two extra frames below also show that it stops at the reward.
    EXPECT_EQ(Label("coins"), "1");
    Step(reward + 2);
    EXPECT_EQ(Label("coins"), std::to_string(reward));
}

TEST_F(StoryEndScreen, RewardTestAndBounds) {
    struct Case {
        const char* scene;
        int stars;
        int minReward, maxReward;
        bool offered;
    };
    for (Case c : {Case{"Level1", 2, 25, 25, true},   // the bar itself; equal bounds pay the minimum
                   Case{"Level1", 1, 10, 100, false},  // below the bar: recorded, not rewarded
                   Case{"Level1", 0, 10, 100, false},
                   Case{"Level2", 3, 10, 100, false}}) {  // the last level has no next one
        SCOPED_TRACE(Str(c.scene, " with ", c.stars, " stars"));
        Open(c.scene, c.stars, c.minReward, c.maxReward);
        level->Win();
        EXPECT_EQ(NextShown(), c.offered);
        // The exact comparison works because the one rewarded case has equal bounds, 25 and 25.
        // The other cases must report 0.
        EXPECT_EQ(screen->lastReward(), c.offered ? c.minReward : 0);
        EXPECT_EQ(progress->GetCurrency(), balanceBefore + screen->lastReward());
        // Converting to std::string compares the text; comparing two char pointers would compare
        // addresses.
        EXPECT_EQ(progress->GetStarsForLevel(c.scene == std::string("Level1") ? "first" : "last"), c.stars);
        // Stepped in the unrewarded cases too, to show that their label stays empty as time
        // passes.
        Step(c.minReward + 2);  // one coin per frame
        EXPECT_EQ(Label("coins"), c.offered ? std::to_string(c.minReward) : "");
    }
}

TEST_F(StoryEndScreen, LossShowsTheFailTextAndStillRecordsTheStars) {
    Open("Level1", 2);
    level->Lose();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Label("message"), "LEVEL FIRST FAILED!");
    EXPECT_EQ(world->Find<Image>("background")->color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(NextShown());
    // Two stars would earn a reward on a win, as the case table above shows. After a loss they are
    // recorded but the balance stays the same.
    EXPECT_EQ(progress->GetStarsForLevel("first"), 2);
    EXPECT_EQ(progress->GetCurrency(), balanceBefore);
}

TEST_F(StoryEndScreen, LevelOutsideTheCatalogueIsNamedAfterItsSceneAndNotRecorded) {
    Open("Training", 3);
    level->Win();
    EXPECT_EQ(Label("message"), "TRAINING COMPLETE!");
    EXPECT_FALSE(NextShown());
    // Checks that the win was not credited to a catalogue level instead.
    EXPECT_FALSE(progress->IsLevelCompleted("first"));
    EXPECT_EQ(progress->GetCurrency(), balanceBefore);
}

TEST_F(StoryEndScreen, NextLevelOnTheLastLevelStays) {
    Open("Level2", 3);
    level->Win();
    // Called directly, as the button is not offered on the last level. The two frames give a scene
    // change time to show itself if one were requested.
    screen->GoToNextLevel();
    Step(2);
    EXPECT_EQ((*world)->ActiveSceneName(), "Level2");
    EXPECT_TRUE(Shown());
}

}  // namespace
