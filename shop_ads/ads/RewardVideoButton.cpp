/*
 * Keeps a button greyed until a rewarded video is ready, and starts the video on a click.
 * StartCanWatchAd greys the button, attaches the click listener once and starts the CanWatchAd
 * routine, which polls AdDisplayer and then enables the button. A click shows the video and
 * restarts that cycle. The coins are added apart from it, in
 * OnCompleteRewardedAdToRecoverLostGame.
 */
#include "shop_ads/ads/RewardVideoButton.h"

#include "core/game/GameManager.h"
#include "shop_ads/ads/AdDisplayer.h"

namespace Adwick {

bool RewardVideoButton::CanShowRewardedAd() const {
    Skylane::AdDisplayer* displayer = Skylane::AdDisplayer::Instance();
    return displayer && displayer->CanShowRewardedAd();
}

void RewardVideoButton::WatchRewardAd() {
    if (CanShowRewardedAd()) Skylane::AdDisplayer::Instance()->ShowRewardedAdToEarnCoins();
}

void RewardVideoButton::OnCompleteRewardedAdToRecoverLostGame() {
    if (Core::Game::GameManager::instanceExists()) Core::Game::GameManager::instance()->AddCurrency(k_RewardCoins);
}

void RewardVideoButton::OnEnable() {
    if (startCanWatchAdWhenShown) StartCanWatchAd();
}

void RewardVideoButton::StartCanWatchAd() {
    // Stops the earlier poll, so repeated calls, such as one per OnEnable, do not leave two
    // running.
    if (m_polling) StopRoutine(m_polling);
    if (engine::Button* button = rewardButton.get()) {
        button->interactable = false;
        // Listening from the first poll on (the click checks that a video is ready), so the frame the video
        // becomes ready only switches the button on.
        if (!m_listening) {
            m_listening = true;
            // The listener is not removed again, so it goes through a Ref that it checks at each
            // click instead of a raw pointer to this component.
            engine::Ref<RewardVideoButton> self(this);
            button->onClick.AddListener([self] {
                if (RewardVideoButton* b = self.get()) b->OnRewardButtonClicked();
            });
        }
    }
    m_polling = StartRoutine(CanWatchAd());
}

engine::Routine RewardVideoButton::CanWatchAd() {
    while (!CanShowRewardedAd()) co_await engine::Seconds(k_PollSeconds);
    if (engine::Button* button = rewardButton.get()) button->interactable = true;
    co_await engine::NextFrame();
}

void RewardVideoButton::OnRewardButtonClicked() {
    // Polling ends once the button is enabled, so a video that has since become unavailable is
    // noticed only here.
    if (!CanShowRewardedAd()) return;
    Skylane::AdDisplayer::Instance()->ShowRewardedAdToEarnCoins();
    // The video is used up: grey the button until the next one is ready.
    StartCanWatchAd();
}

BW_COMPONENT(RewardVideoButton, "RewardVideoButton") {
    t.Setting("rewardButton", &RewardVideoButton::rewardButton);
    t.Setting("callback", &RewardVideoButton::callback);
    t.Setting("startCanWatchAdWhenShown", &RewardVideoButton::startCanWatchAdWhenShown);
    t.Property("CanShowRewardedAd", &RewardVideoButton::CanShowRewardedAd);
    t.Method("WatchRewardAd", &RewardVideoButton::WatchRewardAd);
    t.Method("OnCompleteRewardedAdToRecoverLostGame", &RewardVideoButton::OnCompleteRewardedAdToRecoverLostGame);
    // The scene's "CanWatchAd" maps to the starter, not to the routine of that name, so the call
    // also greys the button and replaces a running poll.
    t.Method("CanWatchAd", &RewardVideoButton::StartCanWatchAd);
}

}  // namespace Adwick
