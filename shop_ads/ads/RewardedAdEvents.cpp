/*
 * Relays AdDisplayer's two static reward events to the scene events of the same names, through
 * handlers subscribed in OnEnable and removed in OnDisable.
 */
#include "shop_ads/ads/RewardedAdEvents.h"

#include "shop_ads/ads/AdDisplayer.h"

namespace Adwick {

void RewardedAdEvents::OnEnable() {
    Skylane::AdDisplayer::CompleteRewardedAdToEarnCoins.Subscribe(this, &RewardedAdEvents::EarnCoins);
    Skylane::AdDisplayer::CompleteRewardedAdToRecoverLostGame.Subscribe(this, &RewardedAdEvents::RecoverLostGame);
}

void RewardedAdEvents::OnDisable() {
    // The events are static and do not end with this component, so each subscription must be
    // undone with the same handler.
    Skylane::AdDisplayer::CompleteRewardedAdToEarnCoins.Unsubscribe(this, &RewardedAdEvents::EarnCoins);
    Skylane::AdDisplayer::CompleteRewardedAdToRecoverLostGame.Unsubscribe(this, &RewardedAdEvents::RecoverLostGame);
}

BW_COMPONENT(RewardedAdEvents, "RewardedAdEvents") {
    t.Setting("CompleteRewardedAdToEarnCoins", &RewardedAdEvents::CompleteRewardedAdToEarnCoins);
    t.Setting("CompleteRewardedAdToRecoverLostGame", &RewardedAdEvents::CompleteRewardedAdToRecoverLostGame);
}

}  // namespace Adwick
