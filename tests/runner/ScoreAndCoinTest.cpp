// The runner's score, best score and coin balance, kept in the preference store.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/services/Preferences.h"
#include "runner/CoinManager.h"
#include "runner/GameManager.h"
#include "runner/ScoreManager.h"
#include "services/ServicesTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using Skylane::CoinManager;
using Skylane::ScoreManager;
using testing_support::TestWorld;

namespace {

// Records the values raised by the three static events, in order, so tests can check how often
// each was raised as well as the final numbers.
class SkylaneScoreTest : public ::testing::Test {
protected:
    SkylaneScoreTest() {
        Preferences::UseMemory();
        m_scoreSub = ScoreManager::ScoreUpdated.Subscribe([this](int v) { scores.push_back(v); });
        m_bestSub = ScoreManager::HighscoreUpdated.Subscribe([this](int v) { bests.push_back(v); });
        m_coinSub = CoinManager::CoinsUpdated.Subscribe([this](int v) { coins.push_back(v); });
    }
    // The handlers hold this fixture's address and must go before it does. The store is set back
    // to memory so that a file opened by a test isn't left open for the next one.
    ~SkylaneScoreTest() override {
        ScoreManager::ScoreUpdated.Unsubscribe(m_scoreSub);
        ScoreManager::HighscoreUpdated.Unsubscribe(m_bestSub);
        CoinManager::CoinsUpdated.Unsubscribe(m_coinSub);
        Preferences::UseMemory();
    }

    // The step lets the component start and read the stored best, so a test that needs one must
    // set HIGHSCORE before calling this.
    static ScoreManager* StartScore(TestWorld& w) {
        auto* s = w.Create("score")->AddComponent<ScoreManager>();
        w.Step();
        return s;
    }
    static CoinManager* StartCoins(TestWorld& w, int initialCoins) {
        GameObject* go = w.Create("coins");
        // The object is inactive while the component is added, so initialCoins is set before the
        // component wakes. Added to an active object, it could start with its default amount.
        go->SetActive(false);
        auto* c = go->AddComponent<CoinManager>();
        c->initialCoins = initialCoins;
        go->SetActive(true);
        w.Step();
        return c;
    }

    std::vector<int> scores, bests, coins;

private:
    std::uint64_t m_scoreSub = 0, m_bestSub = 0, m_coinSub = 0;
};

TEST_F(SkylaneScoreTest, NewBestOnlyWhenTheStoredBestIsPassed) {
    Preferences::SetInt("HIGHSCORE", 10);
    TestWorld w;
    ScoreManager* s = StartScore(w);
    EXPECT_EQ(s->HighScore(), 10);

    struct Step {
        int add;
        int score;
        int best;
        bool newBest;
    };
    // Starting from a stored 10, reaching 10 only equals the best and is not new. 11 passes it and
    // sets the flag, adding 0 then finds the flag down again, and falling to 6 leaves the best at
    // 11.
    for (Step step : {Step{10, 10, 10, false}, Step{0, 10, 10, false}, Step{1, 11, 11, true}, Step{0, 11, 11, false},
                      Step{-5, 6, 11, false}}) {
        s->AddScore(step.add);
        EXPECT_EQ(s->Score(), step.score) << "add " << step.add;
        EXPECT_EQ(s->HighScore(), step.best) << "add " << step.add;
        EXPECT_EQ(s->HasNewHighScore(), step.newBest) << "add " << step.add;
        w.Step();
    }
    EXPECT_EQ(Preferences::GetInt("HIGHSCORE"), 10) << "stored when the run stops";
    // Raised by hand with the new state first and the old one second, so the score can be tested
    // without a GameManager in the world.
    Skylane::GameManager::GameStateChanged.Raise(Skylane::GameState::GameOver, Skylane::GameState::Playing);
    EXPECT_EQ(Preferences::GetInt("HIGHSCORE"), 11);
    // Each add is announced, even an add of 0, but the best is announced only for the one add that
    // raised it.
    EXPECT_EQ(scores, (std::vector<int>{10, 10, 11, 11, 6}));
    EXPECT_EQ(bests, (std::vector<int>{11}));
    s->UpdateHighScore(3);
    EXPECT_EQ(s->HighScore(), 11);
}

TEST_F(SkylaneScoreTest, BestScoreOutlivesTheRunAndResetKeepsIt) {
    {
        // The inner scope matters: destroying the first world ends its run, and that has to store
        // 42 before the second world starts and reads it.
        TestWorld first;
        StartScore(first)->AddScore(42);
    }
    TestWorld second;
    ScoreManager* s = StartScore(second);
    EXPECT_EQ(s->Score(), 0);
    EXPECT_EQ(s->HighScore(), 42);
    EXPECT_FALSE(s->HasNewHighScore());
    s->AddScore(50);
    s->Reset();
    EXPECT_EQ(s->Score(), 0);
    EXPECT_EQ(s->HighScore(), 50);
    EXPECT_FALSE(s->HasNewHighScore());
}

// A flight passes its best on every point: the store is written when the run stops (one commit a run, not one
// a frame), and what it wrote is on disk; a crash in flight loses only that flight's new best.
TEST_F(SkylaneScoreTest, ARunsBestReachesTheStoreWhenTheRunStops) {
    testsupport::TempFolder folder;
    const std::filesystem::path file = folder / "prefs.sqlite3";
    Preferences::Open(file);
    Preferences::SetInt("HIGHSCORE", 10);
    TestWorld w;
    ScoreManager* s = StartScore(w);
    // Each way a run can stop, with a label that tells the cases apart in a failure.
    struct Stop {
        const char* label;
        std::function<void()> stop;
    };
    const Stop stops[] = {
        {"paused", [] { Skylane::GameManager::GameStateChanged.Raise(Skylane::GameState::Paused, Skylane::GameState::Playing); }},
        {"crashed", [] { Skylane::GameManager::GameStateChanged.Raise(Skylane::GameState::PreGameOver, Skylane::GameState::Playing); }},
        {"over", [] { Skylane::GameManager::GameStateChanged.Raise(Skylane::GameState::GameOver, Skylane::GameState::Playing); }},
        {"reset", [s] { s->Reset(); }},
        {"switched off", [s] { s->gameObject().SetActive(false); }},
    };
    int best = 10;
    for (const Stop& c : stops) {
        s->gameObject().SetActive(true);
        Skylane::GameManager::GameStateChanged.Raise(Skylane::GameState::Playing, Skylane::GameState::Prepare);
        // Five adds of 3 raise the best by 15 in each case: 15, 30, 45, 60 and 75.
        for (int frame = 0; frame < 5; ++frame) {
            s->AddScore(3);
            w.Step();
        }
        // Taken before the stop, because Reset sets the score back to zero.
        best = std::max(best, s->Score());
        EXPECT_EQ(s->HighScore(), best) << c.label;
        // The file itself is read, since the preference object could answer with a value not yet
        // written. The whole list is compared, so HIGHSCORE must also be the only entry.
        EXPECT_NE(Preferences::ReadFile(file), (std::vector<engine::PrefEntry>{{"HIGHSCORE", "int", std::to_string(best)}}))
            << c.label << ": not stored while the best rises";
        c.stop();
        w.Step();
        EXPECT_EQ(Preferences::ReadFile(file), (std::vector<engine::PrefEntry>{{"HIGHSCORE", "int", std::to_string(best)}}))
            << c.label;
        EXPECT_EQ(s->HighScore(), best) << c.label;
        // Brings the score to zero whether or not the stop has already done so, so the next line
        // leaves it exactly level with the best.
        s->AddScore(-s->Score());
        s->AddScore(best);  // the next run starts level with the best, so it passes it at once
    }
    // Lets go of the file while the temporary folder still exists. The world is destroyed after
    // this line, so a last write from it goes to memory.
    Preferences::UseMemory();
}

TEST_F(SkylaneScoreTest, CoinsStartFromInitialThenFromTheStore) {
    {
        TestWorld first;
        CoinManager* c = StartCoins(first, 25);
        EXPECT_EQ(c->Coins(), 25);
        EXPECT_FALSE(Preferences::HasKey("ORVEN_COINS")) << "nothing is stored before a change";
        c->AddCoins(10);
        c->RemoveCoins(3);
        EXPECT_EQ(c->Coins(), 32);
    }
    // The starting 25 raises no event; only the two changes do, 25 + 10 = 35 and 35 - 3 = 32.
    EXPECT_EQ(coins, (std::vector<int>{35, 32}));
    EXPECT_EQ(Preferences::GetInt("ORVEN_COINS"), 32);
    TestWorld second;
    // The stored 32 wins over the initial 25, which counts only while the key is missing.
    EXPECT_EQ(StartCoins(second, 25)->Coins(), 32);
}

TEST_F(SkylaneScoreTest, SumsStopAtTheLimitsOfInt) {
    constexpr int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
    TestWorld w;
    ScoreManager* s = StartScore(w);
    s->AddScore(max);
    s->AddScore(max);
    EXPECT_EQ(s->Score(), max);
    EXPECT_EQ(s->HighScore(), max);
    s->AddScore(min);
    // The largest int plus the smallest is exactly -1, so this sum must not be clamped.
    EXPECT_EQ(s->Score(), -1);

    CoinManager* c = StartCoins(w, max - 1);
    c->AddCoins(5);
    EXPECT_EQ(c->Coins(), max);
    // The negation of the smallest int does not fit in an int, so the amount can't simply be
    // negated and added.
    c->RemoveCoins(min);  // removing the most negative amount adds, and stops at the top
    EXPECT_EQ(c->Coins(), max);
    // The balance goes from max to 0, then to -max, and the third removal would pass the lower
    // limit and stops at min. A negative balance is therefore allowed.
    c->RemoveCoins(max);
    c->RemoveCoins(max);
    c->RemoveCoins(max);
    EXPECT_EQ(c->Coins(), min);
    EXPECT_EQ(Preferences::GetInt("ORVEN_COINS"), min);
}

}  // namespace
