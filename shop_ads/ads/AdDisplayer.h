#pragma once
// The ad pacing of the whole run: a banner while a game is being played, an interstitial after every few
// finished games (a moment after the game ends, when one is ready), and rewarded videos on request. One
// instance survives scene loads; a later copy removes itself. Main thread.
//
// On every GameStateChanged(new, old):
//  1. new GameOver with showInterstitialAd: one more finished game; at gamesPerInterstitial or more, and an
//     interstitial ready, it is shown showInterstitialDelay seconds (game time) later and the count restarts.
//     Without one ready the count stays, so the next finished game tries again.
//  2. new Playing with showBannerAd: the banner is shown; any other new state hides it. When no banner is ready
//     yet (the networks are still starting, say), it is shown as soon as one is, if the game is still on.
#include "platform/engine/Engine.h"
#include "runner/GameState.h"
#include "runner/PersistentInstance.h"
#include "shop_ads/ads/AdManager.h"

namespace Skylane {

class AdDisplayer : public PersistentInstance<AdDisplayer> {
public:
    // Settings.
    bool showBannerAd = true;
    bool showInterstitialAd = true;
    int gamesPerInterstitial = 3;
    float showInterstitialDelay = 2.0f;
    int rewardedCoins = 50;  // the earn-coins reward, for the screens that offer it
    engine::Ref<Adwick::AdManager> adManager;  // empty: the ad manager's instance

    // Finished games since the last interstitial; counts across scenes, never stored.
    inline static int gameCount = 0;
    inline static engine::Event<> CompleteRewardedAdToRecoverLostGame;
    inline static engine::Event<> CompleteRewardedAdToEarnCoins;

    bool CanShowVideoAd() const;
    bool CanShowRewardedAd() const;
    void ShowRewardedAdToRecoverLostGame();
    void ShowRewardedAdToEarnCoins();
    void ShowRewardedAdwithAction(std::function<void()> callback);
    void OnCompleteRewardedAdToRecoverLostGame();
    void OnCompleteRewardedAdToEarnCoins();

    void OnGameStateChanged(GameState newState, GameState oldState);
    int GetGameCount() const { return gameCount; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Adwick::AdManager* Manager() const;
    engine::Routine ShowInterstitialAfter(float delay);
    engine::Routine ShowBannerWhenReady();
    // Shows a rewarded video whose granted reward calls `handler` on this displayer, if it still exists.
    void ShowRewardedThen(void (AdDisplayer::*handler)());

    engine::RoutineHandle m_bannerWait;
};

}  // namespace Skylane
