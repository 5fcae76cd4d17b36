#pragma once
// The AdMob network's SDK, simulated: start-up with a per-mediation-adapter status report, interstitial,
// rewarded, app-open and banner ads that load with a latency and a fill rate, show for a while and raise their
// events. Behaviour comes from the asset "@ads/admob" (see NetworkSettings.h).
//
// Threads: every call may be made from any thread. Load callbacks and ad events arrive on the SDK's own
// threads; after SetRaiseAdEventsOnMainThread(true) those scheduled from then on arrive on the main thread
// (through the engine's main-thread queue). A call never calls back before it returns.
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/packages/ads/SdkEvent.h"
#include "platform/packages/ads/SimulatedNetwork.h"

namespace admob {

inline constexpr const char* k_NetworkName = "AdMob";

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
enum class ScreenOrientation { Portrait = 0, Landscape = 1 };

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    int code = 0;
    std::string message;
    const std::string& GetMessage() const { return message; }
};
using LoadAdError = AdError;

struct Reward {
    std::string Type;
    double Amount = 0;
};

struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode = "USD";
};

struct ResponseInfo {
    std::string mediationAdapterClassName;
    const std::string& GetMediationAdapterClassName() const { return mediationAdapterClassName; }
};

enum class AdapterState { NotReady = 0, Ready = 1 };

// The start-up report: mediation adapter name -> state. A name listed in the settings with a leading '!'
// reports NotReady.
struct InitializationStatus {
    std::map<std::string, AdapterState> adapterStatusMap;
};

class MobileAds {
public:
    // Main thread: starts the SDK; `onComplete` runs once when it is up.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static void SetRaiseAdEventsOnMainThread(bool onMainThread);
    static bool RaiseAdEventsOnMainThread();
};

// Shared part of the full-screen formats.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(std::string adUnitId, ads::FullScreenKind kind);
    virtual ~FullScreenAd() = default;

    // True while the ad was neither shown nor destroyed.
    bool CanShowAd() const;
    void Destroy();
    // Made with the ad: reading it in a load callback copies nothing.
    const ResponseInfo& GetResponseInfo() const { return m_responseInfo; }
    const std::string& adUnitId() const { return m_adUnitId; }

    ads::SdkEvent<> OnAdFullScreenContentClosed;
    ads::SdkEvent<const AdError&> OnAdFullScreenContentFailed;
    ads::SdkEvent<> OnAdFullScreenContentOpened;
    ads::SdkEvent<> OnAdImpressionRecorded;
    ads::SdkEvent<const AdValue&> OnAdPaid;

protected:
    // Shows the ad; `onEarned` (rewarded only) runs when it played to its end, just before the closed event.
    void ShowWith(std::function<void(const Reward&)> onEarned);

private:
    const std::string m_adUnitId;
    const ads::FullScreenKind m_kind;
    const ResponseInfo m_responseInfo;
    std::atomic<bool> m_used{false};
    std::atomic<bool> m_destroyed{false};
};

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, const std::optional<LoadAdError>&)>;
    explicit InterstitialAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), ads::FullScreenKind::Interstitial) {}
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show() { ShowWith(nullptr); }
};

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, const std::optional<LoadAdError>&)>;
    explicit RewardedAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), ads::FullScreenKind::Rewarded) {}
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // `userEarnedReward` runs once when the video played to its end; never after an early close.
    void Show(std::function<void(const Reward&)> userEarnedReward) { ShowWith(std::move(userEarnedReward)); }
};

class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, const std::optional<LoadAdError>&)>;
    explicit AppOpenAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), ads::FullScreenKind::AppOpen) {}
    static void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback);
    void Show() { ShowWith(nullptr); }
};

// A banner slot at an edge of the screen: hidden until shown; shows once an ad has loaded into it.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    const ResponseInfo& GetResponseInfo() const { return m_responseInfo; }

    ads::SdkEvent<> OnBannerAdLoaded;
    ads::SdkEvent<const LoadAdError&> OnBannerAdLoadFailed;

private:
    const std::string m_adUnitId;
    const ResponseInfo m_responseInfo;
    std::weak_ptr<ads::SimulatedNetwork> m_network;
    int m_banner = 0;
    std::atomic<bool> m_destroyed{false};
};

}  // namespace admob
