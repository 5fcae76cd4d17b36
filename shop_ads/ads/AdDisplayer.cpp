/*
 * Decides when ads appear by following the runner's game state. Each change may count a finished
 * game towards an interstitial and shows or hides the banner, with routines covering the delay and
 * the wait for a banner. Rewarded videos are started by request instead, and their completion is
 * passed on as events or to the caller's callback. The ad manager is looked up anew at each step,
 * since it may be absent or vanish during a wait.
 */
#include "shop_ads/ads/AdDisplayer.h"

#include "runner/GameManager.h"

namespace Skylane {

void AdDisplayer::OnCreate() {
    if (!RegisterOrRemove()) return;
}

void AdDisplayer::OnEnable() { GameManager::GameStateChanged.Subscribe(this, &AdDisplayer::OnGameStateChanged); }

void AdDisplayer::OnDisable() { GameManager::GameStateChanged.Unsubscribe(this, &AdDisplayer::OnGameStateChanged); }

// The assigned manager wins over the shared instance. The result can be null, so each caller tests
// it.
Adwick::AdManager* AdDisplayer::Manager() const {
    if (Adwick::AdManager* m = adManager.get()) return m;
    return Adwick::AdManager::Instance();
}

void AdDisplayer::OnGameStateChanged(GameState newState, GameState) {
    Adwick::AdManager* manager = Manager();
    if (!manager) return;
    if (newState == GameState::GameOver && showInterstitialAd) {
        ++gameCount;
        // With gamesPerInterstitial at 3, the third game over shows an ad if one is ready. If not,
        // the count stays and the fourth tries again. It restarts at 0 when the ad is scheduled,
        // not when it is shown.
        if (gameCount >= gamesPerInterstitial && manager->IsReadyInterstitial()) {
            StartRoutine(ShowInterstitialAfter(showInterstitialDelay));
            gameCount = 0;
        }
    }
    if (!showBannerAd) return;
    // Ends an earlier wait before deciding anew, so at most one is running and none outlives the
    // state it was started for.
    if (m_bannerWait) StopRoutine(std::exchange(m_bannerWait, {}));
    if (newState != GameState::Playing) {
        manager->HideBanner();
        return;
    }
    manager->ShowBanner();
    // No banner adapter after the request means there is no banner yet, so a routine asks again
    // once one is ready.
    if (!manager->bannerAdapter()) m_bannerWait = StartRoutine(ShowBannerWhenReady());
}

engine::Routine AdDisplayer::ShowBannerWhenReady() {
    co_await engine::Until([this] {
        Adwick::AdManager* manager = Manager();
        // A vanished manager also ends the wait, which would otherwise never finish.
        return !manager || manager->IsReadyBanner();
    });
    // The routine is about to end, so its handle is dropped and a later state change does not try
    // to stop it.
    m_bannerWait = {};
    auto* gm = GameManager::Instance();
    // The state is checked again because the game may have left Playing during the wait.
    if (Adwick::AdManager* manager = Manager(); manager && gm && gm->GetGameState() == GameState::Playing)
        manager->ShowBanner();
}

engine::Routine AdDisplayer::ShowInterstitialAfter(float delay) {
    // A delay of zero or less shows the ad without waiting.
    if (delay > 0) co_await engine::Seconds(delay);
    if (Adwick::AdManager* manager = Manager()) manager->ShowInterstitial();
}

bool AdDisplayer::CanShowVideoAd() const {
    Adwick::AdManager* manager = Manager();
    return manager && manager->IsReadyInterstitial();
}

bool AdDisplayer::CanShowRewardedAd() const {
    Adwick::AdManager* manager = Manager();
    return manager && manager->IsReadyRewarded();
}

// Without a ready video nothing is shown and the handler is not called.
void AdDisplayer::ShowRewardedThen(void (AdDisplayer::*handler)()) {
    Adwick::AdManager* manager = Manager();
    if (!manager || !manager->IsReadyRewarded()) return;
    // The reward arrives frames later, on the main thread; this displayer may be gone by then.
    engine::Ref<AdDisplayer> self(this);
    manager->ShowRewarded(std::function<void()>([self, handler] {
        if (AdDisplayer* displayer = self.get()) (displayer->*handler)();
    }));
}

void AdDisplayer::ShowRewardedAdToRecoverLostGame() { ShowRewardedThen(&AdDisplayer::OnCompleteRewardedAdToRecoverLostGame); }

void AdDisplayer::ShowRewardedAdToEarnCoins() { ShowRewardedThen(&AdDisplayer::OnCompleteRewardedAdToEarnCoins); }

// The callback is passed on as it is, without the guard ShowRewardedThen adds, so whatever it
// captures must still be valid when the reward arrives.
void AdDisplayer::ShowRewardedAdwithAction(std::function<void()> callback) {
    Adwick::AdManager* manager = Manager();
    if (!manager || !manager->IsReadyRewarded()) return;
    manager->ShowRewarded(std::move(callback));
}

void AdDisplayer::OnCompleteRewardedAdToRecoverLostGame() {
    if (CompleteRewardedAdToRecoverLostGame.HasSubscribers()) CompleteRewardedAdToRecoverLostGame.Raise();
}

void AdDisplayer::OnCompleteRewardedAdToEarnCoins() {
    if (CompleteRewardedAdToEarnCoins.HasSubscribers()) CompleteRewardedAdToEarnCoins.Raise();
}

BW_COMPONENT(AdDisplayer, "AdDisplayer") {
    t.Setting("showBannerAd", &AdDisplayer::showBannerAd);
    t.Setting("showInterstitialAd", &AdDisplayer::showInterstitialAd);
    t.Setting("gamesPerInterstitial", &AdDisplayer::gamesPerInterstitial);
    t.Setting("showInterstitialDelay", &AdDisplayer::showInterstitialDelay);
    t.Setting("rewardedCoins", &AdDisplayer::rewardedCoins);
    t.Setting("adManager", &AdDisplayer::adManager);
    t.Property("gameCount", &AdDisplayer::GetGameCount);
    t.Property("CanShowVideoAd", &AdDisplayer::CanShowVideoAd);
    t.Property("CanShowRewardedAd", &AdDisplayer::CanShowRewardedAd);
    t.Method("ShowRewardedAdToRecoverLostGame", &AdDisplayer::ShowRewardedAdToRecoverLostGame);
    t.Method("ShowRewardedAdToEarnCoins", &AdDisplayer::ShowRewardedAdToEarnCoins);
    t.Method("OnCompleteRewardedAdToRecoverLostGame", &AdDisplayer::OnCompleteRewardedAdToRecoverLostGame);
    t.Method("OnCompleteRewardedAdToEarnCoins", &AdDisplayer::OnCompleteRewardedAdToEarnCoins);
}

}  // namespace Skylane
