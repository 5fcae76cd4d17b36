/*
 * Passes each ad request to one of several network adapters. The settings hold the adapters and
 * one priority list of provider names per format; OrderAdapters turns such a list into a visiting
 * order, and each show method takes the first adapter in it that reports ready. The readiness
 * queries scan the same adapters but give just a yes or no. The banner differs from the other
 * formats in that the adapter last picked is remembered, so that it can be hidden later or
 * replaced by another.
 */
#include "shop_ads/ads/AdManager.h"

#include <algorithm>

#include "shop_ads/ads/ThreadSaveExecutor.h"

namespace Adwick {

using Adapters::AdAdapter;

void AdManager::OnCreate() {
    s_Instance = engine::Ref<AdManager>(this);
    m_Keyed.reserve(Adapters.size());
    m_Ordered.reserve(Adapters.size());
    // The queue the SDKs report back through exists before any SDK is started.
    Service::ThreadSaveExecutor::Ensure();
}

void AdManager::OnStart() {
    if (AutoInitialize) Initialize();
}

// A newer instance may already have taken over s_Instance, so it is cleared only while it still
// points here.
void AdManager::OnDestroy() {
    if (s_Instance.get() == this) s_Instance.Reset();
}

void AdManager::Initialize() {
    Event("Initialize");
    // Entries can be null and are skipped, as in the readiness checks and in OrderAdapters.
    for (auto& adapter : Adapters)
        if (adapter) adapter->Initialize();
}

bool AdManager::IsReadyInterstitial() const {
    return std::any_of(Adapters.begin(), Adapters.end(), [](auto& a) { return a && a->IsReadyInterstitial(); });
}

bool AdManager::IsReadyRewarded() const {
    return std::any_of(Adapters.begin(), Adapters.end(), [](auto& a) { return a && a->IsReadyRewarded(); });
}

bool AdManager::IsReadyBanner() const {
    return std::any_of(Adapters.begin(), Adapters.end(), [](auto& a) { return a && a->IsReadyBanner(); });
}

// With the waterfall {"B", "A"} and Adapters A, C, B the keys are 1, 999 and 0: A goes in first, C
// after it, B before both, giving B, A, C. A name listed twice counts at its first position.
const std::vector<AdAdapter*>& AdManager::OrderAdapters(const std::vector<std::string>& waterfall) const {
    // Into kept lists, sorted by insertion (a few adapters, stable): a show or banner switch allocates nothing.
    m_Keyed.clear();
    for (auto& ref : Adapters) {
        AdAdapter* adapter = ref.get();
        if (!adapter) continue;
        auto it = std::find(waterfall.begin(), waterfall.end(), adapter->ProviderName());
        std::pair<std::size_t, AdAdapter*> entry{
            it == waterfall.end() ? 999 : static_cast<std::size_t>(it - waterfall.begin()), adapter};
        // upper_bound lands behind entries with an equal key, which is what keeps the sort stable;
        // lower_bound would reverse equals.
        auto place = std::upper_bound(m_Keyed.begin(), m_Keyed.end(), entry,
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
        m_Keyed.insert(place, entry);
    }
    m_Ordered.clear();
    for (auto& [key, adapter] : m_Keyed) m_Ordered.push_back(adapter);
    return m_Ordered;
}

// Returning straight after the show matters: the loop walks the shared m_Ordered, which a nested
// OrderAdapters call would rewrite.
void AdManager::ShowInterstitial() {
    for (AdAdapter* adapter : OrderAdapters(WaterfallInterstitial)) {
        if (!adapter->IsReadyInterstitial()) continue;
        Event("ShowInterstitial", "Provider", adapter->ProviderName());
        adapter->ShowInterstitial();
        return;
    }
    engine::Log::Warning("Interstitial not ready.");
}

// Adapts a plain callback to the reward signature by dropping the reward's details. An empty
// callback is accepted and skipped when the reward comes.
void AdManager::ShowRewarded(std::function<void()> callback) {
    ShowRewarded([callback = std::move(callback)](const std::string&, const std::string&, float) {
        if (callback) callback();
    });
}

void AdManager::ShowRewarded(Adapters::RewardCallback callback) {
    for (AdAdapter* adapter : OrderAdapters(WaterfallRewarded)) {
        if (!adapter->IsReadyRewarded()) continue;
        Event("AdManager.ShowRewarded", "Provider", adapter->ProviderName());
        // Moving inside the loop is fine because the method returns at once. When no adapter is
        // ready, the callback is dropped without being called.
        adapter->ShowRewarded(std::move(callback));
        return;
    }
    engine::Log::Warning("Rewarded not ready.");
}

void AdManager::ShowBanner() {
    AdAdapter* pick = nullptr;
    for (AdAdapter* adapter : OrderAdapters(WaterfallBanner))
        if (adapter->IsReadyBanner()) {
            pick = adapter;
            break;
        }
    // The old banner is hidden before the new one shows, so two networks never overlap here. This
    // also happens when nothing is ready: the previous banner goes and _bannerAdapter becomes
    // null.
    if (AdAdapter* previous = _bannerAdapter.get(); previous && previous != pick) previous->HideBanner();
    _bannerAdapter = engine::Ref<AdAdapter>(pick);
    if (!pick) {
        engine::Log::Warning("Banner not ready.");
        return;
    }
    Event("ShowBanner", "Provider", pick->ProviderName());
    pick->ShowBanner();
}

// _bannerAdapter is kept, so hiding twice just repeats the call on the same adapter.
void AdManager::HideBanner() {
    if (AdAdapter* adapter = _bannerAdapter.get()) adapter->HideBanner();
}

// ShowRewarded is not registered; having two overloads, a bare &AdManager::ShowRewarded would be
// ambiguous.
BW_COMPONENT(AdManager, "AdManager") {
    t.Setting("Adapters", &AdManager::Adapters);
    t.Setting("AutoInitialize", &AdManager::AutoInitialize);
    t.Setting("WaterfallInterstitial", &AdManager::WaterfallInterstitial);
    t.Setting("WaterfallRewarded", &AdManager::WaterfallRewarded);
    t.Setting("WaterfallBanner", &AdManager::WaterfallBanner);
    t.Property("IsReadyInterstitial", &AdManager::IsReadyInterstitial);
    t.Property("IsReadyRewarded", &AdManager::IsReadyRewarded);
    t.Property("IsReadyBanner", &AdManager::IsReadyBanner);
    t.Method("Initialize", &AdManager::Initialize);
    t.Method("ShowInterstitial", &AdManager::ShowInterstitial);
    t.Method("ShowBanner", &AdManager::ShowBanner);
    t.Method("HideBanner", &AdManager::HideBanner);
}

}  // namespace Adwick
