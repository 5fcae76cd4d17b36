#pragma once
// Fixtures of the ad-layer tests: an adapter whose readiness the test sets and whose calls it records, and
// quick, fully scripted network behaviours.
#include <string>
#include <vector>

#include "platform/packages/ads/NetworkSettings.h"
#include "shop_ads/ads/AdAdapter.h"

namespace ads_testing {

class FakeAdapter : public Adwick::Adapters::AdAdapter {
public:
    bool interstitialReady = false;
    bool rewardedReady = false;
    bool bannerReady = false;
    std::vector<std::string> calls;

    bool IsReadyInterstitial() const override { return interstitialReady; }
    bool IsReadyRewarded() const override { return rewardedReady; }
    bool IsReadyBanner() const override { return bannerReady; }
    void Initialize() override { calls.push_back("Initialize"); }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void ShowRewarded(Adwick::Adapters::RewardCallback callback) override {
        calls.push_back("ShowRewarded");
        rewardedReady = false;  // a video is shown once
        AdAdapter::ShowRewarded(std::move(callback));
    }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
};

// Starts in 0.1 s, answers every request in 0.1 s with an ad, full-screen ads play 1 s (closable at 0.5 s).
inline ads::NetworkBehaviour QuickBehaviour() {
    ads::NetworkBehaviour b;
    b.initializeSeconds = 0.1f;
    b.loadSecondsMin = b.loadSecondsMax = 0.1f;
    b.fillRate = 1.0f;
    b.interstitialSeconds = b.rewardedSeconds = b.appOpenSeconds = 1.0f;
    b.interstitialCloseAfter = b.rewardedCloseAfter = b.appOpenCloseAfter = 0.5f;
    b.mediationAdapters = {"GADMobileAds", "!com.example.SleepyAdapter"};
    return b;
}

}  // namespace ads_testing
