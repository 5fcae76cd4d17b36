// The ad layer in whole runs of the first story level with the shipped ad settings and demonstration scripts:
// banner while playing, an interstitial 2 s after the third finished game, +500 coins for a video watched to
// the end and nothing for one closed early, and no ad objects with --no-ads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "core/game/GameManager.h"
#include "platform/packages/ads/AdScreen.h"
#include "shop_ads/ads/AdManager.h"
#include "support/TestWorld.h"

namespace {

struct AdRun {
    int coins = 0;
    std::vector<std::string> events;  // "t=<s> <what>" as the ad screen changed
};

AdRun PlayLevel1(const std::string& script, float seconds, bool noAds = false) {
    // Each test runs in a process of its own, often several at once with the same script: the process id keeps
    // their folders apart (the random seed did not: processes started in the same millisecond share it).
    auto dir = std::filesystem::temp_directory_path() /
               engine::Str("brimwald-ads-", ::getpid(), "-", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                           "-", std::filesystem::path(script).stem().string());
    std::filesystem::remove_all(dir);
    AdRun run;
    {
        app::SessionOptions options;
        options.scene = "Level1";
        options.dataDir = dir;
        options.noAds = noAds;
        app::GameSession session(options);
        auto input = app::InputScript::Load((std::filesystem::path(BRIMWALD_DATA_DIR) / "scripts" / script).string());
        bool banner = false;
        std::string fullScreen;
        const int frames = static_cast<int>(seconds / options.dt);
        for (int f = 0; f < frames; ++f) {
            input.RunDue(session.world());
            session.Step();
            const double t = std::round(session.world().time().unscaledTime * 10) / 10;
            const bool b = !ads::AdScreen::Banners().empty();
            if (b != banner) {
                banner = b;
                run.events.push_back(engine::Str("t=", t, b ? " banner" : " no banner"));
            }
            auto shown = ads::AdScreen::FullScreenAd();
            const std::string kind = shown ? ads::ToString(shown->kind) : "closed";
            if (kind != fullScreen && (shown || !fullScreen.empty())) {
                fullScreen = kind;
                run.events.push_back(engine::Str("t=", t, " ", kind));
            }
        }
        run.coins = Core::Game::GameManager::instance()->GetCurrency();
        if (noAds) {
            EXPECT_EQ(session.world().FindFirstObjectOfType<Adwick::AdManager>(), nullptr);
        }
    }
    std::filesystem::remove_all(dir);
    return run;
}

class AdSessionTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetPrinting(false); }
    void TearDown() override { engine::Log::SetPrinting(true); }
};

TEST_F(AdSessionTest, BannerWhilePlayingAndAnInterstitialTwoSecondsAfterTheThirdGame) {
    AdRun run = PlayLevel1("ads_three_games.jsonl", 16);
    // Each game: the banner once it has loaded (the first) or at once; hidden by the win.
    const std::vector<std::string> expected = {
        "t=1 banner", "t=1.6 no banner", "t=3 banner", "t=4.6 no banner", "t=6 banner", "t=7.6 no banner",
        "t=9.6 interstitial", "t=14.6 closed"};
    EXPECT_EQ(run.events, expected);
}

TEST_F(AdSessionTest, AVideoWatchedToTheEndPaysFiveHundredCoinsAndOneClosedEarlyNothing) {
    AdRun watched = PlayLevel1("ads_reward_watched.jsonl", 22);
    AdRun closed = PlayLevel1("ads_reward_closed_early.jsonl", 22);
    EXPECT_EQ(watched.coins - closed.coins, 500);
    EXPECT_EQ(watched.events.back(), "t=19 closed");
    EXPECT_EQ(closed.events.back(), "t=9 closed");
}

TEST_F(AdSessionTest, NoAdsLeavesTheAdLayerOut) {
    AdRun run = PlayLevel1("ads_reward_watched.jsonl", 22, true);
    EXPECT_TRUE(run.events.empty());
}

}  // namespace
