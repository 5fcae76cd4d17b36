/*
 * Drives the AdMob SDK through a cycle of request, load, show and request again. Initialize starts
 * the SDK, whose answer arrives in OnInitialized and requests an ad for each configured format. A
 * loaded ad waits in its format's slot, the readiness checks look at that slot, and a show method
 * plays what it holds. SDK callbacks capture the shared gate next to the adapter pointer and touch
 * the adapter only inside gate->Run, so the gate can outlive the adapter and turn late callbacks
 * away.
 */
#include "shop_ads/ads/AdapterAdMob.h"

#include "shop_ads/ads/ThreadSaveExecutor.h"

namespace Adwick::Adapters {
namespace {

// Made once: a reload requested in play builds no request.
const admob::AdRequest& GamesRequest() {
    // Initialization of a local static is thread-safe, which matters because the first request may
    // come from an SDK thread.
    static const admob::AdRequest request{{"games"}};
    return request;
}

}  // namespace

void AdapterAdMob::OnCreate() { s_Instance = engine::Ref<AdapterAdMob>(this); }

void AdapterAdMob::OnDestroy() {
    // The banner is moved out under the lock but destroyed only after the gate is closed, so an
    // event raised by Destroy can no longer reach this adapter.
    std::shared_ptr<admob::BannerView> banner;
    {
        auto lock = m_Gate->Lock();
        banner = std::move(BannerView);
    }
    // From here no SDK callback reaches this adapter; one running now finishes first.
    m_Gate->Close();
    if (banner) banner->Destroy();
    if (s_Instance.get() == this) s_Instance.Reset();
}

// m_present is a plain bool written by SDK callbacks, so even this read needs the lock.
bool AdapterAdMob::_present() const {
    auto lock = m_Gate->Lock();
    return m_present;
}

void AdapterAdMob::Initialize() {
    if (Initialized()) return;
    Event("Initialize");
    // The flags are static and outlive an adapter, so a second adapter created later in the same
    // run must not clear what the first one recorded.
    if (!ads::SimulatedNetwork::Find(admob::k_NetworkName)) {
        // The SDK's first start in this run of the game: the run's flags begin unset.
        InterstitialLoaded = RewardedAdLoaded = BannerLoaded = false;
    }
    // The gate is captured by value to keep it alive; the raw pointer to the adapter may dangle by
    // the time this runs and is used only inside Run.
    admob::MobileAds::Initialize([gate = m_Gate, this](const admob::InitializationStatus& status) {
        gate->Run([&] { OnInitialized(status); });
    });
    admob::MobileAds::SetRaiseAdEventsOnMainThread(true);
}

// Runs inside gate->Run, and the requests below lock the gate again, so the gate has to accept
// re-entry by the thread that is already inside.
void AdapterAdMob::OnInitialized(const admob::InitializationStatus& status) {
    ThreadSaveEvent("OnInitialized");
    SetInitialized(true);
    const ::Adwick::Adapters::Placements& placements = Placements();
    if (placements.WantsInterstitial()) RequestInterstitial();
    if (placements.WantsRewarded()) RequestRewardedAd();
    if (placements.WantsBanner()) RequestBanner();
    if (AppOpenPlacement().Wanted()) RequestAppOpen();
    // Reports the state of each mediated network. Only NotReady is singled out; any other state is
    // logged as ready.
    for (const auto& [name, state] : status.adapterStatusMap) {
        if (state == admob::AdapterState::NotReady) ThreadSaveEvent("AdapterNotReady", "Adapter", name);
        else ThreadSaveEvent("AdapterReady", "Adapter", name);
    }
}

// Interstitials and rewarded videos: the format's ad is replaced by a new request; once loaded it is kept, the
// format's flag set, and it is requested again when it closes.
template <typename Ad>
void AdapterAdMob::RequestFullScreen(const FullScreenFormat<Ad>& format, const std::string& adUnitId) {
    // The slot is emptied before the new load starts, so the format reports not ready until the
    // new ad arrives.
    auto lock = m_Gate->Lock();
    if (std::shared_ptr<Ad>& current = this->*format.slot) {
        current->Destroy();
        current.reset();
    }
    // The callback keeps a reference to format long after this call returns, so callers must pass
    // a record with static storage. A local one would dangle.
    Ad::Load(adUnitId, GamesRequest(),
             [gate = m_Gate, this, &format](std::shared_ptr<Ad> ad, const std::optional<admob::LoadAdError>& error) {
                 gate->Run([&] {
                     // A failed load leaves the slot empty. The error is optional, so a missing ad
                     // without one is logged with an empty text.
                     if (!ad || error) {
                         ThreadSaveEvent(format.failedEvent, "Error",
                                         error ? std::string_view(error->GetMessage()) : std::string_view());
                         return;
                     }
                     // The slot decides readiness and is emptied by each new request; the flag
                     // only records that the format has loaded at least once.
                     this->*format.slot = ad;
                     *format.loadedFlag = true;
                     // Closing the ad calls the format's own Request method through the record,
                     // which comes back here and replaces the used ad.
                     ad->OnAdFullScreenContentClosed.Add(
                         [gate, this, &format] { gate->Run([&] { (this->*format.reload)(); }); });
                     ThreadSaveEvent(format.loadedEvent, "MediationAdapter",
                                     ad->GetResponseInfo().GetMediationAdapterClassName());
                 });
             });
}

// The record holds member pointers and the address of a static flag, nothing of one instance, so a
// single static copy serves every adapter.
void AdapterAdMob::RequestInterstitial() {
    static const FullScreenFormat<admob::InterstitialAd> format{&AdapterAdMob::Interstitial, &InterstitialLoaded,
                                                                "OnInterstitialFailedToLoad", "OnInterstitialLoaded",
                                                                &AdapterAdMob::RequestInterstitial};
    RequestFullScreen(format, Placements().Interstitial);
}

void AdapterAdMob::RequestRewardedAd() {
    static const FullScreenFormat<admob::RewardedAd> format{&AdapterAdMob::RewardedAd, &RewardedAdLoaded,
                                                            "OnRewardedAdFailedToLoad", "OnRewardedAdLoaded",
                                                            &AdapterAdMob::RequestRewardedAd};
    RequestFullScreen(format, Placements().Rewarded);
}

// Unlike the full-screen formats, the slot is filled at once, before anything has loaded.
// Readiness therefore comes from BannerLoaded and not from the slot.
void AdapterAdMob::RequestBanner() {
    auto lock = m_Gate->Lock();
    if (BannerView) {
        BannerView->Destroy();
        BannerView.reset();
    }
    BannerView = std::make_shared<admob::BannerView>(Placements().Banner, admob::AdSize::Banner(), BannerPosition);
    BannerView->LoadAd(GamesRequest());
    // Keeps the view out of sight while it loads; it appears only once ShowBanner is called.
    BannerView->Hide();
    // The view owns this handler. A shared pointer captured in it would make the view own itself
    // and never be freed.
    std::weak_ptr<admob::BannerView> weakBanner = BannerView;
    BannerView->OnBannerAdLoaded.Add([gate = m_Gate, this, weakBanner] {
        gate->Run([&] {
            auto banner = weakBanner.lock();
            ThreadSaveEvent("OnBannerAdLoaded", "MediationAdapter",
                            banner ? std::string_view(banner->GetResponseInfo().GetMediationAdapterClassName())
                                   : std::string_view());
            BannerLoaded = true;
        });
    });
    BannerView->OnBannerAdLoadFailed.Add([gate = m_Gate, this](const admob::LoadAdError& error) {
        gate->Run([&] { ThreadSaveEvent("OnBannerFailedToLoad", "Error", error.GetMessage()); });
    });
}

// Works like RequestFullScreen, but has no loaded flag and attaches no close handler here:
// ShowAppOpen adds the handlers that lead to the next request.
void AdapterAdMob::RequestAppOpen() {
    auto lock = m_Gate->Lock();
    if (AppOpenAd) {
        AppOpenAd->Destroy();
        AppOpenAd.reset();
    }
    admob::AppOpenAd::Load(
        AppOpenPlacement().PlacementId, admob::ScreenOrientation::Portrait, admob::AdRequest{},
        [gate = m_Gate, this](std::shared_ptr<admob::AppOpenAd> ad, const std::optional<admob::LoadAdError>& error) {
            gate->Run([&] {
                if (!ad || error) {
                    ThreadSaveEvent("OnAppOpenAdFailedToLoad", "Error",
                                    error ? std::string_view(error->GetMessage()) : std::string_view());
                    return;
                }
                AppOpenAd = ad;
                ThreadSaveEvent("OnAppOpenAdLoaded", "MediationAdapter",
                                ad->GetResponseInfo().GetMediationAdapterClassName());
            });
        });
}

// A filled slot is not enough: the SDK is also asked whether this ad can still be shown.
bool AdapterAdMob::IsReadyInterstitial() const {
    auto lock = m_Gate->Lock();
    return Interstitial && Interstitial->CanShowAd();
}

bool AdapterAdMob::IsReadyRewarded() const {
    auto lock = m_Gate->Lock();
    return RewardedAd && RewardedAd->CanShowAd();
}

// Needs no lock, since the flag is atomic. It stays true while the banner is hidden or showing.
bool AdapterAdMob::IsReadyBanner() const { return BannerLoaded; }

// The slot still holds the ad while it is on screen, so m_present is what rules out showing it a
// second time.
bool AdapterAdMob::IsReadyAppOpen() const {
    auto lock = m_Gate->Lock();
    return AppOpenAd && !m_present;
}

// The event is logged even when the slot is empty; in that case nothing is shown.
void AdapterAdMob::ShowInterstitial() {
    Event("ShowInterstitial");
    auto lock = m_Gate->Lock();
    if (Interstitial) Interstitial->Show();
}

void AdapterAdMob::ShowRewarded(RewardCallback callback) {
    Event("ShowRewarded");
    // The base class gets the callback before the video starts, so that it is in place when
    // GiveReward is called from the reward handler.
    AdAdapter::ShowRewarded(std::move(callback));
    auto lock = m_Gate->Lock();
    if (!RewardedAd) return;
    RewardedAd->Show([gate = m_Gate, this](const admob::Reward& reward) {
        gate->Run([&] {
            ThreadSaveEvent("OnRewardedAdUserEarnedReward", "Reward", reward.Type, "Amount", reward.Amount);
            GiveReward(reward.Type, static_cast<float>(reward.Amount));
        });
    });
}

void AdapterAdMob::ShowBanner() {
    Event("ShowBanner");
    auto lock = m_Gate->Lock();
    if (BannerView) BannerView->Show();
}

void AdapterAdMob::HideBanner() {
    Event("HideBanner");
    auto lock = m_Gate->Lock();
    if (BannerView) BannerView->Hide();
}

void AdapterAdMob::ShowAppOpen() {
    Event("ShowAppOpen");
    auto lock = m_Gate->Lock();
    if (!AppOpenAd) return;
    // All handlers are attached before Show, so that no event of this showing is missed.
    auto gate = m_Gate;
    AppOpenAd->OnAdFullScreenContentFailed.Add(
        [gate, this](const admob::AdError& error) { gate->Run([&] { OnAdFullScreenContentFailed(error); }); });
    AppOpenAd->OnAdFullScreenContentOpened.Add([gate, this] { gate->Run([&] { OnAdFullScreenContentOpened(); }); });
    AppOpenAd->OnAdFullScreenContentClosed.Add([gate, this] { gate->Run([&] { OnAdFullScreenContentClosed(); }); });
    AppOpenAd->OnAdImpressionRecorded.Add([gate, this] { gate->Run([&] { OnAdImpressionRecorded(); }); });
    AppOpenAd->OnAdPaid.Add([gate, this](const admob::AdValue& value) { gate->Run([&] { OnAdPaid(value); }); });
    AppOpenAd->Show();
}

void AdapterAdMob::OnAdFullScreenContentFailed(const admob::AdError& error) {
    ThreadSaveEvent("OnAdFullScreenContentFailed", "Error", error.GetMessage());
    {
        // The lock covers just the reset and is released before RequestAppOpen takes it again.
        // m_present is not touched, because only the opened handler sets it.
        auto lock = m_Gate->Lock();
        AppOpenAd.reset();
    }
    RequestAppOpen();
}

void AdapterAdMob::OnAdFullScreenContentOpened() {
    ThreadSaveEvent("OnAdFullScreenContentOpened");
    auto lock = m_Gate->Lock();
    m_present = true;
}

void AdapterAdMob::OnAdFullScreenContentClosed() {
    ThreadSaveEvent("OnAdFullScreenContentClosed");
    {
        // Both fields change under one lock. Otherwise IsReadyAppOpen could see m_present already
        // false with the used ad still in the slot, and report it as ready.
        auto lock = m_Gate->Lock();
        m_present = false;
        AppOpenAd.reset();
    }
    RequestAppOpen();
}

void AdapterAdMob::OnAdImpressionRecorded() { ThreadSaveEvent("OnAdImpressionRecorded"); }

// The paid value is not used; only the event is logged.
void AdapterAdMob::OnAdPaid(const admob::AdValue&) { ThreadSaveEvent("OnAdPaid"); }

BW_ENUM(admob::AdPosition, "AdPosition",
        {{"Top", admob::AdPosition::Top}, {"Bottom", admob::AdPosition::Bottom},
         {"TopLeft", admob::AdPosition::TopLeft}, {"TopRight", admob::AdPosition::TopRight},
         {"BottomLeft", admob::AdPosition::BottomLeft}, {"BottomRight", admob::AdPosition::BottomRight},
         {"Center", admob::AdPosition::Center}});

// Names the base type, so the settings registered for AdAdapter need not be repeated here.
BW_COMPONENT(AdapterAdMob, "AdapterAdMob") {
    t.Base<AdAdapter>();
    t.Setting("BannerPosition", &AdapterAdMob::BannerPosition);
    t.Setting("AndroidAppOpen", &AdapterAdMob::AndroidAppOpen);
    t.Setting("IOSAppOpen", &AdapterAdMob::IOSAppOpen);
    t.Property("_present", &AdapterAdMob::_present);
    t.Property("IsReadyAppOpen", &AdapterAdMob::IsReadyAppOpen);
    t.Method("RequestInterstitial", &AdapterAdMob::RequestInterstitial);
    t.Method("RequestRewardedAd", &AdapterAdMob::RequestRewardedAd);
    t.Method("RequestBanner", &AdapterAdMob::RequestBanner);
    t.Method("RequestAppOpen", &AdapterAdMob::RequestAppOpen);
    t.Method("ShowAppOpen", &AdapterAdMob::ShowAppOpen);
}

}  // namespace Adwick::Adapters
