#pragma once
// The contract every ad-network adapter fulfils for the ad manager (start the network, readiness and showing
// per format, reward hand-over), with the placement records of its settings.
//
// Threads: readiness, showing and Initialize are called on the main thread. GiveReward may be called from any
// thread: the pending reward callback is taken under a lock, so it is handed over at most once, and it always
// runs on the main thread (through ThreadSaveExecutor).
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "shop_ads/ads/Logger.h"

namespace Adwick::Adapters {

// Ad unit ids of one platform. A format is requested only when its flag is set and its id is not empty.
struct Placements {
    bool LoadInterstitial = true;
    std::string Interstitial;
    bool LoadRewarded = true;
    std::string Rewarded;
    bool LoadBanner = true;
    std::string Banner;

    bool WantsInterstitial() const { return LoadInterstitial && !Interstitial.empty(); }
    bool WantsRewarded() const { return LoadRewarded && !Rewarded.empty(); }
    bool WantsBanner() const { return LoadBanner && !Banner.empty(); }
};

// One further ad unit (the app-open format).
struct CustomPlacement {
    bool Load = false;
    std::string PlacementId;
    bool Wanted() const { return Load && !PlacementId.empty(); }
};

// Called on the main thread when a rewarded video's reward is granted.
using RewardCallback = std::function<void(const std::string& provider, const std::string& reward, float amount)>;

class AdAdapter : public Service::Logger {
public:
    // Settings.
    std::string AndroidKey;
    ::Adwick::Adapters::Placements AndroidPlacements;
    std::string IOSKey;  // the other mobile platform's: not read on this one
    ::Adwick::Adapters::Placements IOSPlacements;
    std::string providerName;  // "ProviderName" in files: the network's name as the waterfalls write it

    // The running platform's key and placements.
    const std::string& Key() const { return AndroidKey; }
    const ::Adwick::Adapters::Placements& Placements() const { return AndroidPlacements; }
    // Set when the network reports its start-up complete (any thread).
    bool Initialized() const { return m_Initialized; }

    virtual std::string ProviderName() const { return providerName; }
    virtual void Initialize() {}
    virtual bool IsReadyInterstitial() const { return false; }
    virtual bool IsReadyRewarded() const { return false; }
    virtual bool IsReadyBanner() const { return false; }
    virtual void ShowInterstitial() {}
    // Stores the callback as the pending reward of the video about to be shown.
    virtual void ShowRewarded(RewardCallback callback);
    virtual void ShowBanner() {}
    virtual void HideBanner() {}

    // Hands the pending reward to the main thread once: queues its callback with (ProviderName, reward, amount)
    // and clears it. Without a pending reward nothing happens. Any thread.
    void GiveReward(const std::string& reward, float amount);
    bool HasPendingReward() const;

protected:
    void SetInitialized(bool value) { m_Initialized = value; }

private:
    std::atomic<bool> m_Initialized{false};
    mutable std::mutex m_RewardMutex;
    RewardCallback m_RewardAction;  // "RewardAction": guarded by m_RewardMutex
};

}  // namespace Adwick::Adapters
