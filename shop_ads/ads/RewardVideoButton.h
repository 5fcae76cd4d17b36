#pragma once
// A screen button that offers a rewarded video when one is ready and carries the 500-coin reward.
//
// Scene set-up: the scene starts CanWatchAd when it shows the button (binding the method "CanWatchAd", or with
// `startCanWatchAdWhenShown` every time the button's object becomes active), so the button stays greyed until a
// video is ready; and it joins the granted reward to OnCompleteRewardedAdToRecoverLostGame, e.g. through a
// RewardedAdEvents on the same object. After a click starts a video the button greys again and waits for the
// next one. Main thread.
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

namespace Adwick {

class RewardVideoButton : public engine::Component {
public:
    static constexpr int k_RewardCoins = 500;
    static constexpr float k_PollSeconds = 1.0f;

    // Settings.
    engine::Ref<engine::Button> rewardButton;
    engine::SceneEvent callback;  // for the scene's own use; nothing here raises it
    bool startCanWatchAdWhenShown = false;

    bool CanShowRewardedAd() const;
    void WatchRewardAd();
    // Adds the reward to the saved coin balance.
    void OnCompleteRewardedAdToRecoverLostGame();
    // Polls every second until a video is ready, then makes the button clickable.
    engine::Routine CanWatchAd();
    // Greys the button and starts CanWatchAd (again).
    void StartCanWatchAd();

    void OnEnable() override;

private:
    void OnRewardButtonClicked();
    bool m_listening = false;
    engine::RoutineHandle m_polling;
};

}  // namespace Adwick
