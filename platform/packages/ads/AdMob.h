#pragma once
// The AdMob network's SDK, simulated: start-up with a per-mediation-adapter status report, interstitial,
// rewarded, app-open and banner ads that load with a latency and a fill rate, show for a while and raise their
// events. Behaviour comes from the asset "@ads/admob" (see NetworkSettings.h).
//
// Threads: every call may be made from any thread. Load callbacks and ad events arrive on the SDK's own
// threads; after SetRaiseAdEventsOnMainThread(true) those scheduled from then on arrive on the main thread
// (through the engine's main-thread queue). A call never calls back before it returns.
//
// Storage: callbacks are kept in fixed storage (engine::InlineFunction: a callable larger than its storage does
// not compile), and the SDK keeps the full-screen ad objects it made: a load hands out again one that nobody
// holds any more, as good as new (its id set, never shown, no handlers). After Initialize, which makes the first
// ones, loading, showing and closing ads allocate nothing.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/InlineFunction.h"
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

namespace detail {
template <typename Ad>
class KeptAds;
}  // namespace detail

// The callback a load answers: the ad, or an error.
template <typename Ad>
using LoadCallbackOf = engine::InlineFunction<void(std::shared_ptr<Ad>, const std::optional<LoadAdError>&), 48>;
// A rewarded video's earned-reward callback.
using EarnedRewardCallback = engine::InlineFunction<void(const Reward&), 48>;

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
    void ShowWith(EarnedRewardCallback onEarned);

private:
    template <typename Ad>
    friend class detail::KeptAds;
    // Made new again for another load (only when nothing else holds the ad).
    void Renew(const std::string& adUnitId);

    std::string m_adUnitId;
    const ads::FullScreenKind m_kind;
    const ResponseInfo m_responseInfo;
    std::atomic<bool> m_used{false};
    std::atomic<bool> m_destroyed{false};
};

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = LoadCallbackOf<InterstitialAd>;
    explicit InterstitialAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), ads::FullScreenKind::Interstitial) {}
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show() { ShowWith(nullptr); }
};

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = LoadCallbackOf<RewardedAd>;
    explicit RewardedAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), ads::FullScreenKind::Rewarded) {}
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // `userEarnedReward` runs once when the video played to its end; never after an early close.
    void Show(EarnedRewardCallback userEarnedReward) { ShowWith(std::move(userEarnedReward)); }
};

class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = LoadCallbackOf<AppOpenAd>;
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
