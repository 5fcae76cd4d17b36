#include "platform/packages/ads/AdMob.h"

#include <atomic>

namespace admob {
namespace {

std::atomic<bool> s_AdMobMainThreadEvents{false};
constexpr const char* k_AdMobAdapterClass = "com.google.ads.mediation.admob.AdMobAdapter";
constexpr int k_ErrorInvalidRequest = 1;
constexpr int k_ErrorNoFill = 3;

std::shared_ptr<ads::SimulatedNetwork> AdMobNetwork() { return ads::SimulatedNetwork::Find(k_NetworkName); }

// Ad events and load callbacks go to the main thread when the option is on at the time they are scheduled.
void AdMobDeliver(ads::SimulatedNetwork& network, double delay, ads::SimulatedNetwork::Task task) {
    network.After(delay, std::move(task), s_AdMobMainThreadEvents.load());
}

// Answers a load request after the network's latency: an ad made by `make`, or an error. The ad is made with
// the request and handed over by the answer, so the answer itself builds nothing.
template <typename Ad, typename Callback, typename Make>
void AdMobLoad(const std::string& adUnitId, Callback callback, Make make) {
    auto network = AdMobNetwork();
    if (!network || !callback) return;  // the SDK was not started: requests go nowhere
    double latency = network->LoadLatency();
    std::optional<LoadAdError> error;
    if (adUnitId.empty()) error = LoadAdError{k_ErrorInvalidRequest, "Invalid request: the ad unit id is empty."};
    else if (!network->Fills()) error = LoadAdError{k_ErrorNoFill, network->NoFillMessage()};
    if (error) {
        AdMobDeliver(*network, latency, [callback, error] { callback(nullptr, error); });
        return;
    }
    AdMobDeliver(*network, latency, [callback, ad = make(adUnitId)] { callback(ad, std::nullopt); });
}

}  // namespace

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    if (!AdMobNetwork()) s_AdMobMainThreadEvents = false;  // a new run of the SDK starts with its defaults
    auto network = ads::SimulatedNetwork::Open(k_NetworkName);
    InitializationStatus status;
    for (const std::string& name : network->behaviour().mediationAdapters) {
        if (name.empty()) continue;
        if (name[0] == '!') status.adapterStatusMap[name.substr(1)] = AdapterState::NotReady;
        else status.adapterStatusMap[name] = AdapterState::Ready;
    }
    if (!onComplete) return;
    AdMobDeliver(*network, network->behaviour().initializeSeconds, [onComplete, status] { onComplete(status); });
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool onMainThread) { s_AdMobMainThreadEvents = onMainThread; }

bool MobileAds::RaiseAdEventsOnMainThread() { return s_AdMobMainThreadEvents; }

FullScreenAd::FullScreenAd(std::string adUnitId, ads::FullScreenKind kind)
    : m_adUnitId(std::move(adUnitId)), m_kind(kind), m_responseInfo{k_AdMobAdapterClass} {}

bool FullScreenAd::CanShowAd() const { return !m_used && !m_destroyed && AdMobNetwork() != nullptr; }

void FullScreenAd::Destroy() { m_destroyed = true; }

void FullScreenAd::ShowWith(std::function<void(const Reward&)> onEarned) {
    auto network = AdMobNetwork();
    if (!network) return;
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    auto fail = [&](std::string message) {
        AdMobDeliver(*network, 0, [self, message] { self->OnAdFullScreenContentFailed.Raise(AdError{0, message}); });
    };
    if (m_destroyed) return fail("The ad was destroyed.");
    if (m_used.exchange(true)) return fail("The ad has already been shown.");
    std::weak_ptr<ads::SimulatedNetwork> weakNetwork = network;
    bool opened = network->BeginFullScreen(m_kind, [self, onEarned, weakNetwork](bool completed) {
        auto n = weakNetwork.lock();
        if (!n) return;
        AdMobDeliver(*n, 0, [self, onEarned, completed] {
            // The reward comes before the closed event, as the network reports them.
            if (completed && onEarned) onEarned(Reward{"coins", 10.0});
            self->OnAdFullScreenContentClosed.Raise();
        });
    });
    if (!opened) {
        m_used = false;  // never on screen: it can still be shown later
        return fail("Another full-screen ad is showing.");
    }
    AdMobDeliver(*network, 0, [self] {
        self->OnAdFullScreenContentOpened.Raise();
        self->OnAdImpressionRecorded.Raise();
        self->OnAdPaid.Raise(AdValue{1500, "USD"});
    });
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    AdMobLoad<InterstitialAd>(adUnitId, std::move(callback),
                              [](const std::string& id) { return std::make_shared<InterstitialAd>(id); });
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    AdMobLoad<RewardedAd>(adUnitId, std::move(callback),
                          [](const std::string& id) { return std::make_shared<RewardedAd>(id); });
}

void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation, const AdRequest&, LoadCallback callback) {
    AdMobLoad<AppOpenAd>(adUnitId, std::move(callback),
                         [](const std::string& id) { return std::make_shared<AppOpenAd>(id); });
}

BannerView::BannerView(std::string adUnitId, AdSize, AdPosition position)
    : m_adUnitId(std::move(adUnitId)), m_responseInfo{k_AdMobAdapterClass} {
    auto network = AdMobNetwork();
    m_network = network;
    bool top = position == AdPosition::Top || position == AdPosition::TopLeft || position == AdPosition::TopRight;
    if (network) m_banner = network->CreateBanner(top);
}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest&) {
    auto network = m_network.lock();
    if (!network || m_destroyed) return;
    double latency = network->LoadLatency();
    std::weak_ptr<BannerView> weakSelf = weak_from_this();
    std::optional<LoadAdError> error;
    if (m_adUnitId.empty()) error = LoadAdError{k_ErrorInvalidRequest, "Invalid request: the ad unit id is empty."};
    else if (!network->Fills()) error = LoadAdError{k_ErrorNoFill, network->NoFillMessage()};
    AdMobDeliver(*network, latency, [weakSelf, error] {
        auto self = weakSelf.lock();
        if (!self || self->m_destroyed) return;
        if (error) {
            self->OnBannerAdLoadFailed.Raise(*error);
            return;
        }
        if (auto n = self->m_network.lock()) n->SetBannerLoaded(self->m_banner, true);
        self->OnBannerAdLoaded.Raise();
    });
}

void BannerView::Show() {
    if (auto network = m_network.lock(); network && !m_destroyed) network->SetBannerVisible(m_banner, true);
}

void BannerView::Hide() {
    if (auto network = m_network.lock(); network && !m_destroyed) network->SetBannerVisible(m_banner, false);
}

void BannerView::Destroy() {
    if (m_destroyed.exchange(true)) return;
    if (auto network = m_network.lock()) network->DestroyBanner(m_banner);
}

}  // namespace admob
