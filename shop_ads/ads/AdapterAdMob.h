#pragma once
// The AdMob network's adapter: banner, interstitial, rewarded and app-open ads. Every SDK callback is logged
// through the main-thread queue (ThreadSaveEvent); interstitials and rewarded videos are loaded again after
// each is closed, app-open ads after closing or failing; the banner is loaded once, then shown and hidden.
//
// Threads: the SDK calls back on its own threads until the adapter asks for main-thread events right after
// starting it, so the start-up handler (and the loads it requests) may run on an SDK thread. The ad objects
// and flags those callbacks change are guarded by the adapter's gate (CallbackGate.h); a callback that
// arrives after the adapter was destroyed does nothing. The "...Loaded" statics become true with the first ad
// of their format and are never reset.
#include <memory>

#include "platform/packages/ads/AdMob.h"
#include "shop_ads/ads/AdAdapter.h"
#include "shop_ads/ads/CallbackGate.h"
#include "shop_ads/ads/ThreadSaveExecutor.h"

namespace Adwick::Adapters {

class AdapterAdMob : public AdAdapter {
public:
    static AdapterAdMob* Instance() { return s_Instance.get(); }

    // Settings.
    admob::AdPosition BannerPosition = admob::AdPosition::Bottom;
    CustomPlacement AndroidAppOpen;
    CustomPlacement IOSAppOpen;

    inline static std::atomic<bool> InterstitialLoaded{false};
    inline static std::atomic<bool> RewardedAdLoaded{false};
    inline static std::atomic<bool> BannerLoaded{false};

    const CustomPlacement& AppOpenPlacement() const { return AndroidAppOpen; }
    bool _present() const;

    std::string ProviderName() const override { return "AdMob"; }
    void Initialize() override;
    bool IsReadyInterstitial() const override;
    bool IsReadyRewarded() const override;
    bool IsReadyBanner() const override;
    void ShowInterstitial() override;
    void ShowRewarded(RewardCallback callback) override;
    void ShowBanner() override;
    void HideBanner() override;

    void RequestInterstitial();
    void RequestRewardedAd();
    void RequestBanner();
    void RequestAppOpen();
    bool IsReadyAppOpen() const;
    void ShowAppOpen();

    // SDK handlers.
    void OnInitialized(const admob::InitializationStatus& status);
    void OnAdFullScreenContentFailed(const admob::AdError& error);
    void OnAdFullScreenContentOpened();
    void OnAdFullScreenContentClosed();
    void OnAdImpressionRecorded();
    void OnAdPaid(const admob::AdValue& value);

    // Logger.Event, but written by the main-thread queue (the line is copied into one of its kept buffers).
    template <typename... Params>
    void ThreadSaveEvent(std::string_view eventName, const Params&... params) const {
        WithLine([](std::string_view line) { Service::ThreadSaveExecutor::ExecuteLog(line); }, eventName, params...);
    }

    void OnCreate() override;
    void OnDestroy() override;

private:
    // What an interstitial or rewarded request needs besides the adapter: one constant record per format, so the
    // SDK callbacks carry a pointer to it (and fit the SDK's callback storage).
    template <typename Ad>
    struct FullScreenFormat {
        std::shared_ptr<Ad> AdapterAdMob::*slot;
        std::atomic<bool>* loadedFlag;
        const char* failedEvent;
        const char* loadedEvent;
        void (AdapterAdMob::*reload)();
    };
    template <typename Ad>
    void RequestFullScreen(const FullScreenFormat<Ad>& format, const std::string& adUnitId);
    std::shared_ptr<CallbackGate> m_Gate = std::make_shared<CallbackGate>();
    // Guarded by the gate.
    std::shared_ptr<admob::InterstitialAd> Interstitial;
    std::shared_ptr<admob::RewardedAd> RewardedAd;
    std::shared_ptr<admob::BannerView> BannerView;
    std::shared_ptr<admob::AppOpenAd> AppOpenAd;
    bool m_present = false;
    inline static engine::Ref<AdapterAdMob> s_Instance;
};

}  // namespace Adwick::Adapters
