#pragma once
// The one facade for showing ads: starts every network adapter, answers whether a format is ready anywhere,
// and shows an ad through the first ready adapter of the format's waterfall (a priority list of provider
// names). Main thread.
//
// Waterfall order: an adapter's key is the position of its provider name in the list, 999 when absent; a stable
// sort by key keeps the Adapters order among equals, so unlisted adapters come last in list order.
#include <string>
#include <vector>

#include "shop_ads/ads/AdAdapter.h"

namespace Adwick {

class AdManager : public Service::Logger {
public:
    // Set by every instance when it is created (the last one wins).
    static AdManager* Instance() { return s_Instance.get(); }

    // Settings.
    std::vector<engine::Ref<::Adwick::Adapters::AdAdapter>> Adapters;
    bool AutoInitialize = true;
    std::vector<std::string> WaterfallInterstitial;
    std::vector<std::string> WaterfallRewarded;
    std::vector<std::string> WaterfallBanner;

    // Logs "Initialize", then starts every adapter in list order.
    void Initialize();
    bool IsReadyInterstitial() const;
    bool IsReadyRewarded() const;
    bool IsReadyBanner() const;
    void ShowInterstitial();
    // `callback` runs on the main thread when the reward is granted; never for a video closed early.
    void ShowRewarded(std::function<void()> callback);
    void ShowRewarded(::Adwick::Adapters::RewardCallback callback);
    void ShowBanner();
    void HideBanner();
    // The live adapters in the order of one waterfall (those it does not name last, in list order). The list is
    // the manager's own, kept for the next call: valid until OrderAdapters is called again.
    const std::vector<::Adwick::Adapters::AdAdapter*>& OrderAdapters(const std::vector<std::string>& waterfall) const;

    // The adapter whose banner was shown last (none: null).
    ::Adwick::Adapters::AdAdapter* bannerAdapter() const { return _bannerAdapter.get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    mutable std::vector<std::pair<std::size_t, ::Adwick::Adapters::AdAdapter*>> m_Keyed;  // OrderAdapters' lists
    mutable std::vector<::Adwick::Adapters::AdAdapter*> m_Ordered;
    engine::Ref<::Adwick::Adapters::AdAdapter> _bannerAdapter;
    inline static engine::Ref<AdManager> s_Instance;
};

}  // namespace Adwick
