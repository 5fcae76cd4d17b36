/*
 * Holds one reward callback from the moment a video is requested until its reward is reported,
 * then queues it for the main thread. ShowRewarded fills the slot and GiveReward empties it, both
 * under the same mutex.
 */
#include "shop_ads/ads/AdAdapter.h"

#include "shop_ads/ads/ThreadSaveExecutor.h"

namespace Adwick::Adapters {

// A callback still pending is replaced without being called.
void AdAdapter::ShowRewarded(RewardCallback callback) {
    std::lock_guard lock(m_RewardMutex);
    m_RewardAction = std::move(callback);
}

void AdAdapter::GiveReward(const std::string& reward, float amount) {
    RewardCallback action;
    {
        std::lock_guard lock(m_RewardMutex);
        // The exchange leaves the slot empty, so a second report finds nothing to run.
        action = std::exchange(m_RewardAction, nullptr);
    }
    if (!action) return;
    // Queued after the lock is released, so a callback that calls ShowRewarded cannot block on
    // this mutex. The strings are captured by copy because the caller's may be gone when it runs.
    Service::ThreadSaveExecutor::Execute(
        [action = std::move(action), provider = ProviderName(), reward, amount] { action(provider, reward, amount); });
}

bool AdAdapter::HasPendingReward() const {
    std::lock_guard lock(m_RewardMutex);
    return static_cast<bool>(m_RewardAction);
}

BW_RECORD(Placements, "Placements") {
    t.Setting("LoadInterstitial", &Placements::LoadInterstitial);
    t.Setting("Interstitial", &Placements::Interstitial);
    t.Setting("LoadRewarded", &Placements::LoadRewarded);
    t.Setting("Rewarded", &Placements::Rewarded);
    t.Setting("LoadBanner", &Placements::LoadBanner);
    t.Setting("Banner", &Placements::Banner);
}

BW_RECORD(CustomPlacement, "CustomPlacement") {
    t.Setting("Load", &CustomPlacement::Load);
    t.Setting("PlacementId", &CustomPlacement::PlacementId);
}

BW_COMPONENT(AdAdapter, "AdAdapter") {
    t.Setting("AndroidKey", &AdAdapter::AndroidKey);
    t.Setting("AndroidPlacements", &AdAdapter::AndroidPlacements);
    t.Setting("IOSKey", &AdAdapter::IOSKey);
    t.Setting("IOSPlacements", &AdAdapter::IOSPlacements);
    t.Setting("ProviderName", &AdAdapter::providerName);
    t.Property("Initialized", &AdAdapter::Initialized);
    t.Property("IsReadyInterstitial", &AdAdapter::IsReadyInterstitial);
    t.Property("IsReadyRewarded", &AdAdapter::IsReadyRewarded);
    t.Property("IsReadyBanner", &AdAdapter::IsReadyBanner);
}

}  // namespace Adwick::Adapters
