#pragma once
// Joins the granted rewards of the ad pacing (the static events of AdDisplayer) to targets chosen in the
// scene, while the component is enabled: a reward granted after its scene was unloaded reaches nobody.
#include "platform/engine/Engine.h"

namespace Adwick {

class RewardedAdEvents : public engine::Component {
public:
    // Settings.
    engine::SceneEvent CompleteRewardedAdToEarnCoins;
    engine::SceneEvent CompleteRewardedAdToRecoverLostGame;

    void OnEnable() override;
    void OnDisable() override;

private:
    void EarnCoins() { CompleteRewardedAdToEarnCoins.Invoke(); }
    void RecoverLostGame() { CompleteRewardedAdToRecoverLostGame.Invoke(); }
};

}  // namespace Adwick
