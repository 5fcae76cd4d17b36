/*
 * Runs ads by placement id: the SDK keeps the ads, and the adapter only records which ids are
 * loaded. One listener object receives the initialization, load and show callbacks and passes them
 * through the gate to the handler of the same name. An id is marked loaded by OnAdLoaded, unmarked
 * when its show starts, and requested again when the show completes. The banner stays outside this
 * bookkeeping, and its readiness is asked of the SDK directly.
 */
#include "shop_ads/ads/AdapterEngineAds.h"

#include <algorithm>

namespace Adwick::Adapters {

// The adapter as the SDK's listener: forwards each callback through the gate.
class AdapterEngineAds::Listener : public engineads::IInitializationListener,
                                   public engineads::ILoadListener,
                                   public engineads::IShowListener {
public:
    // Shares ownership of the gate but holds the adapter as a raw pointer, so the listener may
    // outlive the adapter as long as each callback goes through Run.
    Listener(std::shared_ptr<CallbackGate> gate, AdapterEngineAds* adapter) : m_gate(std::move(gate)), m_adapter(adapter) {}

    // The handler's name is the same as this method's, so the call must go through m_adapter;
    // without it the listener would call itself.
    void OnInitializationComplete() override {
        m_gate->Run([&] { m_adapter->OnInitializationComplete(); });
    }
    void OnInitializationFailed(engineads::InitializationError error, const std::string& message) override {
        m_gate->Run([&] { m_adapter->OnInitializationFailed(error, message); });
    }
    void OnAdLoaded(const std::string& id) override {
        m_gate->Run([&] { m_adapter->OnAdLoaded(id); });
    }
    void OnAdFailedToLoad(const std::string& id, engineads::LoadError error, const std::string& message) override {
        m_gate->Run([&] { m_adapter->OnAdFailedToLoad(id, error, message); });
    }
    void OnShowFailure(const std::string& id, engineads::ShowError error, const std::string& message) override {
        m_gate->Run([&] { m_adapter->OnShowFailure(id, error, message); });
    }
    void OnShowStart(const std::string& id) override {
        m_gate->Run([&] { m_adapter->OnShowStart(id); });
    }
    void OnShowClick(const std::string& id) override {
        m_gate->Run([&] { m_adapter->OnShowClick(id); });
    }
    void OnShowComplete(const std::string& id, engineads::ShowCompletionState state) override {
        m_gate->Run([&] { m_adapter->OnShowComplete(id, state); });
    }

private:
    std::shared_ptr<CallbackGate> m_gate;
    // Valid only inside m_gate->Run, since the adapter closes the gate before it goes away.
    AdapterEngineAds* m_adapter;
};

void AdapterEngineAds::OnCreate() {
    s_Instance = engine::Ref<AdapterEngineAds>(this);
    // Must exist before Initialize, which hands it to the SDK, as do the later loads and shows.
    m_Listener = std::make_shared<Listener>(m_Gate, this);
}

void AdapterEngineAds::OnDestroy() {
    // Closing comes first: the SDK may be using the listener at this moment, and a callback
    // already under way must find the gate shut or finish before the adapter goes.
    m_Gate->Close();
    m_Listener.reset();  // the SDK holds listeners weakly
    if (s_Instance.get() == this) s_Instance.Reset();
}

// Returns the loaded ids, oldest load first. If A loads (order 1), then B (2), and A is shown and
// loaded again (3), the result is B, A.
std::vector<std::string> AdapterEngineAds::Loaded() const {
    std::vector<const PlacementSlot*> loaded;
    // Held to the end, because the collected pointers refer into m_Placements until the ids are
    // copied out.
    auto lock = m_Gate->Lock();
    for (const PlacementSlot& slot : m_Placements)
        if (slot.loaded) loaded.push_back(&slot);
    std::sort(loaded.begin(), loaded.end(),
              [](const PlacementSlot* a, const PlacementSlot* b) { return a->loadedOrder < b->loadedOrder; });
    std::vector<std::string> ids;
    for (const PlacementSlot* slot : loaded) ids.push_back(slot->id);
    return ids;
}

bool AdapterEngineAds::IsLoaded(const std::string& placementId) const {
    auto lock = m_Gate->Lock();
    return std::any_of(m_Placements.begin(), m_Placements.end(),
                       [&](const PlacementSlot& slot) { return slot.loaded && slot.id == placementId; });
}

// Finds the slot of an id or appends a new one, so an id never has two slots. The caller must hold
// the gate's lock and use the returned reference only while holding it.
AdapterEngineAds::PlacementSlot& AdapterEngineAds::Slot(const std::string& placementId) {
    for (PlacementSlot& slot : m_Placements)
        if (slot.id == placementId) return slot;
    return m_Placements.emplace_back(PlacementSlot{placementId});
}

// Makes sure the slot exists before the SDK is asked. The loaded mark is left alone; only
// OnAdLoaded and OnShowStart change it.
void AdapterEngineAds::RequestLoad(const std::string& placementId) {
    {
        auto lock = m_Gate->Lock();
        Slot(placementId);
    }
    // Called after the lock taken above is released, so this method adds no lock of its own around
    // the SDK call.
    engineads::Advertisement::Load(placementId, m_Listener);
}

void AdapterEngineAds::Initialize() {
    // Initialized turns true only in OnInitializationComplete, so after a failed start another
    // call gets past this check and tries again.
    if (Initialized()) return;
    Event("Initialize");
    engineads::Advertisement::Initialize(Key(), false, m_Listener);
}

void AdapterEngineAds::OnInitializationComplete() {
    Event("OnInitializationComplete");
    // Set before the loads are requested, so a load callback arriving at once already finds the
    // adapter initialized.
    SetInitialized(true);
    const ::Adwick::Adapters::Placements& placements = Placements();
    if (placements.WantsInterstitial()) RequestLoad(placements.Interstitial);
    if (placements.WantsRewarded()) RequestLoad(placements.Rewarded);
    if (placements.WantsBanner()) {
        // The position is set before the load, so the banner is loaded with it in effect.
        engineads::Advertisement::Banner::SetPosition(BannerPosition);
        // The banner callbacks hold the gate, not the adapter.
        auto gate = m_Gate;
        engineads::BannerLoadOptions options;
        // These two callbacks only log. They change no state, because IsReadyBanner asks the SDK
        // itself.
        options.loadCallback = [gate, this] { gate->Run([&] { Event("BannerLoaded"); }); };
        options.errorCallback = [gate, this](const std::string& message) {
            gate->Run([&] { Event("BannerNotLoaded", "Error", message); });
        };
        engineads::Advertisement::Banner::Load(placements.Banner, std::move(options));
    }
}

void AdapterEngineAds::OnInitializationFailed(engineads::InitializationError error, const std::string& message) {
    Event("OnInitializationFailed", "Error", engineads::ToString(error), "Message", message);
}

// Uses Slot, so an id reported without an earlier RequestLoad gets a slot too.
void AdapterEngineAds::OnAdLoaded(const std::string& placementId) {
    Event("OnAdLoaded", "PlacementId", placementId);
    auto lock = m_Gate->Lock();
    PlacementSlot& slot = Slot(placementId);
    slot.loaded = true;
    // The counter only grows, so a reloaded id moves behind those loaded before it in the order
    // given by Loaded.
    slot.loadedOrder = ++m_LoadCount;
}

// Does not touch the slot: an id that was not loaded simply stays that way.
void AdapterEngineAds::OnAdFailedToLoad(const std::string&, engineads::LoadError error, const std::string& message) {
    Event("OnAdFailedToLoad", "Error", engineads::ToString(error), "Message", message);
}

void AdapterEngineAds::OnShowFailure(const std::string&, engineads::ShowError error, const std::string& message) {
    Event("OnShowFailure", "Error", engineads::ToString(error), "Message", message);
}

// The ad counts as used from the moment its show starts, so the readiness checks turn false while
// it plays. An unknown id is ignored here, whereas Slot would add it.
void AdapterEngineAds::OnShowStart(const std::string& placementId) {
    Event("OnShowStart", "PlacementId", placementId);
    auto lock = m_Gate->Lock();
    for (PlacementSlot& slot : m_Placements)
        if (slot.id == placementId) slot.loaded = false;
}

void AdapterEngineAds::OnShowClick(const std::string& placementId) { Event("OnShowClick", "PlacementId", placementId); }

void AdapterEngineAds::OnShowComplete(const std::string& placementId, engineads::ShowCompletionState state) {
    Event("OnShowComplete", "PlacementId", placementId, "State", engineads::ToString(state));
    // Both conditions matter: a video that ended in another state earns nothing, and a completed
    // interstitial ends up here too but has a different id. The callback carries no reward
    // details, so an empty type and an amount of 1 are passed on.
    if (state == engineads::ShowCompletionState::COMPLETED && placementId == Placements().Rewarded)
        GiveReward("", 1.0f);
    // Runs whatever the end state was and for either full-screen format, so a replacement is
    // requested even when no reward was given.
    RequestLoad(placementId);
}

// An empty id means the format has no placement; it then reports not ready without a search.
bool AdapterEngineAds::IsReadyInterstitial() const {
    const std::string& id = Placements().Interstitial;
    return !id.empty() && IsLoaded(id);
}

bool AdapterEngineAds::IsReadyRewarded() const {
    const std::string& id = Placements().Rewarded;
    return !id.empty() && IsLoaded(id);
}

bool AdapterEngineAds::IsReadyBanner() const { return engineads::Advertisement::Banner::isLoaded(); }

// Does not check readiness itself; AdManager does so before calling. The outcome arrives later
// through the listener.
void AdapterEngineAds::ShowInterstitial() {
    Event("ShowInterstitial");
    engineads::Advertisement::Show(Placements().Interstitial, m_Listener);
}

void AdapterEngineAds::ShowRewarded(RewardCallback callback) {
    Event("ShowRewarded");
    // Handed to the base class before the show begins, so that the callback is in place when
    // OnShowComplete calls GiveReward.
    AdAdapter::ShowRewarded(std::move(callback));
    engineads::Advertisement::Show(Placements().Rewarded, m_Listener);
}

void AdapterEngineAds::ShowBanner() {
    Event("ShowBanner");
    engineads::Advertisement::Banner::Show(Placements().Banner);
}

void AdapterEngineAds::HideBanner() {
    Event("HideBanner");
    engineads::Advertisement::Banner::Hide(false);
}

BW_ENUM(engineads::BannerPosition, "BannerPosition",
        {{"TOP_LEFT", engineads::BannerPosition::TOP_LEFT}, {"TOP_CENTER", engineads::BannerPosition::TOP_CENTER},
         {"TOP_RIGHT", engineads::BannerPosition::TOP_RIGHT}, {"BOTTOM_LEFT", engineads::BannerPosition::BOTTOM_LEFT},
         {"BOTTOM_CENTER", engineads::BannerPosition::BOTTOM_CENTER},
         {"BOTTOM_RIGHT", engineads::BannerPosition::BOTTOM_RIGHT}, {"CENTER", engineads::BannerPosition::CENTER}});

BW_COMPONENT(AdapterEngineAds, "AdapterEngineAds") {
    t.Base<AdAdapter>();
    t.Setting("BannerPosition", &AdapterEngineAds::BannerPosition);
    // Each read of this property locks the gate and builds a new sorted list.
    t.Property("Loaded", &AdapterEngineAds::Loaded);
}

}  // namespace Adwick::Adapters
