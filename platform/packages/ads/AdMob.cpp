#include "platform/packages/ads/AdMob.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace admob {

namespace detail {

// The ads of one full-screen format the SDK has made. A load takes one that only this list holds (every holder
// outside let it go) and renews it, and makes a new one only when all are held.
template <typename Ad>
class KeptAds {
public:
    static KeptAds& Of() {
        static KeptAds kept;
        return kept;
    }
    std::shared_ptr<Ad> Take(const std::string& adUnitId) {
        std::shared_ptr<Ad> ad;
        {
            std::lock_guard lock(m_mutex);
            for (const std::shared_ptr<Ad>& kept : m_ads)
                if (kept.use_count() == 1) {
                    // The last outside holder let go. Copying the pointer adds to the count with an
                    // acquire-release exchange that reads the holder's releasing one, so what it did to the ad
                    // before is seen from here on (and the thread sanitizer sees it too, where it cannot follow a
                    // bare fence).
                    ad = kept;
                    break;
                }
            if (!ad) ad = m_ads.emplace_back(std::make_shared<Ad>(std::string()));
        }
        // Held twice now, so no other load takes it; its old handlers are released outside the lock.
        ad->Renew(adUnitId);
        return ad;
    }
    // At least `count` ads kept, with room for an ad unit id of k_IdRoom characters.
    void Keep(std::size_t count) {
        std::lock_guard lock(m_mutex);
        m_ads.reserve(std::max(m_ads.capacity(), std::size_t{8}));
        while (m_ads.size() < count) {
            std::string id;
            id.reserve(k_IdRoom);
            m_ads.push_back(std::make_shared<Ad>(std::move(id)));
        }
    }

private:
    static constexpr std::size_t k_IdRoom = 64;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Ad>> m_ads;
};

}  // namespace detail

namespace {

// Kept of each full-screen format from the SDK's start: the ad being shown (held by its closing callback) and
// the one loaded when it closes.
constexpr std::size_t k_AdsKeptPerFormat = 2;

std::atomic<bool> s_AdMobMainThreadEvents{false};
constexpr const char* k_AdMobAdapterClass = "com.google.ads.mediation.admob.AdMobAdapter";
constexpr int k_ErrorInvalidRequest = 1;
constexpr int k_ErrorNoFill = 3;

std::shared_ptr<ads::SimulatedNetwork> AdMobNetwork() { return ads::SimulatedNetwork::Find(k_NetworkName); }

// Ad events and load callbacks go to the main thread when the option is on at the time they are scheduled.
void AdMobDeliver(ads::SimulatedNetwork& network, double delay, ads::SimulatedNetwork::Task task) {
    network.After(delay, std::move(task), s_AdMobMainThreadEvents.load());
}

// Answers a load request after the network's latency: a kept ad, or an error. The ad is taken with the request
// and handed over by the answer, so the answer itself builds nothing.
template <typename Ad>
void AdMobLoad(const std::string& adUnitId, LoadCallbackOf<Ad> callback) {
    auto network = AdMobNetwork();
    if (!network || !callback) return;  // the SDK was not started: requests go nowhere
    double latency = network->LoadLatency();
    std::optional<LoadAdError> error;
    if (adUnitId.empty()) error = LoadAdError{k_ErrorInvalidRequest, "Invalid request: the ad unit id is empty."};
    else if (!network->Fills()) error = LoadAdError{k_ErrorNoFill, network->NoFillMessage()};
    if (error) {
        AdMobDeliver(*network, latency, [callback = std::move(callback), error] { callback(nullptr, error); });
        return;
    }
    AdMobDeliver(*network, latency, [callback = std::move(callback), ad = detail::KeptAds<Ad>::Of().Take(adUnitId)] {
        callback(ad, std::nullopt);
    });
}

}  // namespace

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    if (!AdMobNetwork()) s_AdMobMainThreadEvents = false;  // a new run of the SDK starts with its defaults
    detail::KeptAds<InterstitialAd>::Of().Keep(k_AdsKeptPerFormat);
    detail::KeptAds<RewardedAd>::Of().Keep(k_AdsKeptPerFormat);
    detail::KeptAds<AppOpenAd>::Of().Keep(k_AdsKeptPerFormat);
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

void FullScreenAd::Renew(const std::string& adUnitId) {
    m_adUnitId.assign(adUnitId);
    m_used = false;
    m_destroyed = false;
    OnAdFullScreenContentClosed.Clear();
    OnAdFullScreenContentFailed.Clear();
    OnAdFullScreenContentOpened.Clear();
    OnAdImpressionRecorded.Clear();
    OnAdPaid.Clear();
}

void FullScreenAd::ShowWith(EarnedRewardCallback onEarned) {
    auto network = AdMobNetwork();
    if (!network) return;
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    auto fail = [&](std::string message) {
        AdMobDeliver(*network, 0, [self, message] { self->OnAdFullScreenContentFailed.Raise(AdError{0, message}); });
    };
    if (m_destroyed) return fail("The ad was destroyed.");
    if (m_used.exchange(true)) return fail("The ad has already been shown.");
    std::weak_ptr<ads::SimulatedNetwork> weakNetwork = network;
    bool opened = network->BeginFullScreen(m_kind, [self, onEarned = std::move(onEarned), weakNetwork](bool completed) mutable {
        auto n = weakNetwork.lock();
        if (!n) return;
        AdMobDeliver(*n, 0, [self, onEarned = std::move(onEarned), completed] {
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
    AdMobLoad<InterstitialAd>(adUnitId, std::move(callback));
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    AdMobLoad<RewardedAd>(adUnitId, std::move(callback));
}

void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation, const AdRequest&, LoadCallback callback) {
    AdMobLoad<AppOpenAd>(adUnitId, std::move(callback));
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
