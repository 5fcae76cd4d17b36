#pragma once
// The engine vendor's ad network adapter ("EngineAds"): banner, interstitial and rewarded placements. Every
// listener callback goes straight to the log (the log is safe from any thread); a placement is loaded again
// after each finished show, a failed load is not retried.
//
// Threads: the SDK calls its listeners on its own threads. `Loaded` and the reward hand-over are guarded, and
// the listeners reach the adapter through its gate (CallbackGate.h), so a callback that arrives after the
// adapter was destroyed does nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/packages/ads/EngineAds.h"
#include "shop_ads/ads/AdAdapter.h"
#include "shop_ads/ads/CallbackGate.h"

namespace Adwick::Adapters {

class AdapterEngineAds : public AdAdapter {
public:
    static constexpr const char* k_ProviderName = "EngineAds";
    static AdapterEngineAds* Instance() { return s_Instance.get(); }

    // Settings.
    engineads::BannerPosition BannerPosition = engineads::BannerPosition::BOTTOM_CENTER;

    // Placement ids that are loaded and not yet shown.
    std::vector<std::string> Loaded() const;

    std::string ProviderName() const override { return k_ProviderName; }
    void Initialize() override;
    bool IsReadyInterstitial() const override;
    bool IsReadyRewarded() const override;
    bool IsReadyBanner() const override;
    void ShowInterstitial() override;
    void ShowRewarded(RewardCallback callback) override;
    void ShowBanner() override;
    void HideBanner() override;

    // The network's listener callbacks.
    void OnInitializationComplete();
    void OnInitializationFailed(engineads::InitializationError error, const std::string& message);
    void OnAdLoaded(const std::string& placementId);
    void OnAdFailedToLoad(const std::string& placementId, engineads::LoadError error, const std::string& message);
    void OnShowFailure(const std::string& placementId, engineads::ShowError error, const std::string& message);
    void OnShowStart(const std::string& placementId);
    void OnShowClick(const std::string& placementId);
    void OnShowComplete(const std::string& placementId, engineads::ShowCompletionState state);

    void OnCreate() override;
    void OnDestroy() override;

private:
    class Listener;
    bool IsLoaded(const std::string& placementId) const;

    std::shared_ptr<CallbackGate> m_Gate = std::make_shared<CallbackGate>();
    std::shared_ptr<Listener> m_Listener;
    // Each placement the adapter has asked for, loaded or not: its slot is made when it is first requested, so
    // the load's answer only marks it (no allocation in the callback). Guarded by the gate.
    struct PlacementSlot {
        std::string id;
        bool loaded = false;
        std::uint64_t loadedOrder = 0;  // when it loaded: Loaded() lists in this order
    };
    PlacementSlot& Slot(const std::string& placementId);  // made when missing; under the gate
    void RequestLoad(const std::string& placementId);
    std::vector<PlacementSlot> m_Placements;
    std::uint64_t m_LoadCount = 0;
    inline static engine::Ref<AdapterEngineAds> s_Instance;
};

}  // namespace Adwick::Adapters
