/*
 * Runs a placement-based ads API on a simulated network: start-up, loading, showing and a single
 * banner slot. The calls share one process-wide state behind a mutex, and those that use the
 * network first pass through EngineNetwork, which drops what an earlier run left. Outcomes are
 * reported later by tasks given to the network, which hold listeners weakly and call them with the
 * mutex released, so a listener may call straight back in. A full-screen ad needs Initialize to
 * have completed, then a Load that was answered, then Show.
 */
#include "platform/packages/ads/EngineAds.h"

#include <algorithm>
#include <mutex>
#include <map>

namespace engineads {
namespace {

// The SDK's state for the network of the current run; reset when a new run starts the network again.
struct EngineAdsState {
    // Guards every field below. It is not recursive, so code holding it must not call a function
    // that locks it again.
    std::mutex mutex;
    // Weak, so this state never keeps a finished run's network alive; it serves to tell whether
    // the other fields belong to the running one.
    std::weak_ptr<ads::SimulatedNetwork> network;
    bool initialized = false;
    // Placement id -> loaded and not yet shown. A placement's entry is made when it is first requested, so the
    // load's answer only sets its flag.
    std::map<std::string, bool, std::less<>> loaded;
    // Not reset by EngineNetwork, so a position chosen before the SDK starts still applies to the
    // next banner load.
    BannerPosition position = BannerPosition::BOTTOM_CENTER;
    // The network's id for the current banner; 0 means there is none.
    int banner = 0;
    std::string bannerPlacement;
};

EngineAdsState& EngineState() {
    static EngineAdsState state;
    return state;
}

// The running network, with the state made current for it; null when the SDK was never started this run.
std::shared_ptr<ads::SimulatedNetwork> EngineNetwork(EngineAdsState& s) {
    // The caller must hold s.mutex. With no network running the old fields stay as they are, so
    // callers have to test the returned pointer before they trust a flag such as initialized.
    auto network = ads::SimulatedNetwork::Find(k_NetworkName);
    if (network && s.network.lock() != network) {
        s.network = network;
        s.initialized = false;
        s.loaded.clear();
        s.banner = 0;
        s.bannerPlacement.clear();
    }
    return network;
}

bool IsBannerTop(BannerPosition p) {
    // The network is told only top or not top, so every other position goes to the bottom edge.
    return p == BannerPosition::TOP_LEFT || p == BannerPosition::TOP_CENTER || p == BannerPosition::TOP_RIGHT;
}

}  // namespace

// The switch has no default label, so a compiler can warn when a new enumerator lacks a name; a
// value outside the enum falls through to the last return. The other ToString functions work the
// same way.
const char* ToString(InitializationError e) {
    switch (e) {
        case InitializationError::UNKNOWN: return "UNKNOWN";
        case InitializationError::INTERNAL_ERROR: return "INTERNAL_ERROR";
        case InitializationError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case InitializationError::AD_BLOCKER_DETECTED: return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

const char* ToString(LoadError e) {
    switch (e) {
        case LoadError::UNKNOWN: return "UNKNOWN";
        case LoadError::INITIALIZE_FAILED: return "INITIALIZE_FAILED";
        case LoadError::INTERNAL_ERROR: return "INTERNAL_ERROR";
        case LoadError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case LoadError::NO_FILL: return "NO_FILL";
        case LoadError::TIMEOUT: return "TIMEOUT";
    }
    return "UNKNOWN";
}

const char* ToString(ShowError e) {
    switch (e) {
        case ShowError::NOT_INITIALIZED: return "NOT_INITIALIZED";
        case ShowError::NOT_READY: return "NOT_READY";
        case ShowError::VIDEO_PLAYER_ERROR: return "VIDEO_PLAYER_ERROR";
        case ShowError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
        case ShowError::NO_CONNECTION: return "NO_CONNECTION";
        case ShowError::ALREADY_SHOWING: return "ALREADY_SHOWING";
        case ShowError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    }
    return "INTERNAL_ERROR";
}

const char* ToString(ShowCompletionState s) {
    switch (s) {
        case ShowCompletionState::SKIPPED: return "SKIPPED";
        case ShowCompletionState::COMPLETED: return "COMPLETED";
        case ShowCompletionState::UNKNOWN: return "UNKNOWN";
    }
    return "UNKNOWN";
}

void Advertisement::Initialize(const std::string& gameId, bool, std::weak_ptr<IInitializationListener> listener) {
    auto network = ads::SimulatedNetwork::Open(k_NetworkName);
    EngineAdsState& s = EngineState();
    {
        std::lock_guard lock(s.mutex);
        // Called for its reset alone: the state must belong to this network before the answer
        // below compares the two.
        EngineNetwork(s);
    }
    const ads::NetworkBehaviour& b = network->behaviour();
    // An empty game id fails even when the settings let start-up succeed, and its message and
    // error code take precedence over the configured ones.
    bool fails = b.initializeFails || gameId.empty();
    std::string message = gameId.empty() ? "Initialization failed: the game id is empty." : b.initializeError;
    InitializationError error = gameId.empty() ? InitializationError::INVALID_ARGUMENT : InitializationError::INTERNAL_ERROR;
    std::weak_ptr<ads::SimulatedNetwork> weakNetwork = network;
    network->After(b.initializeSeconds, [listener, fails, message, error, weakNetwork] {
        EngineAdsState& st = EngineState();
        if (!fails) {
            std::lock_guard lock(st.mutex);
            if (st.network.lock() != weakNetwork.lock()) return;  // a later run's SDK
            st.initialized = true;
        }
        // The lock ended with the block above, so the listener can call isInitialized or Load from
        // here without deadlock.
        auto l = listener.lock();
        if (!l) return;
        if (fails) l->OnInitializationFailed(error, message);
        else l->OnInitializationComplete();
    });
}

bool Advertisement::isInitialized() {
    EngineAdsState& s = EngineState();
    std::lock_guard lock(s.mutex);
    // EngineNetwork has to come first: it clears a flag left by an earlier run before the
    // right-hand side reads it.
    return EngineNetwork(s) && s.initialized;
}

// Callbacks capture the placement id as a string of their own (`placementId = placementId`): a copy of the const
// parameter would be const, and a callback must move without throwing.
void Advertisement::Load(const std::string& placementId, std::weak_ptr<ILoadListener> listener) {
    EngineAdsState& s = EngineState();
    std::shared_ptr<ads::SimulatedNetwork> network;
    bool initialized = false;
    {
        std::lock_guard lock(s.mutex);
        network = EngineNetwork(s);
        initialized = s.initialized;
    }
    // Without a network there is nothing to schedule an answer on, so the listener hears nothing.
    if (!network) return;
    // The helper may borrow locals by reference because it runs before Load returns; the task it
    // schedules runs later and so copies all it needs.
    auto fail = [&](double delay, LoadError error, std::string message) {
        network->After(delay, [listener, placementId = placementId, error, message] {
            if (auto l = listener.lock()) l->OnAdFailedToLoad(placementId, error, message);
        });
    };
    // Refusals that need no network answer are scheduled with no delay, while a missing fill is
    // reported after the load latency.
    if (!initialized) return fail(0, LoadError::INITIALIZE_FAILED, "The SDK is not initialized.");
    if (placementId.empty()) return fail(0, LoadError::INVALID_ARGUMENT, "The placement id is empty.");
    double latency = network->LoadLatency();
    if (!network->Fills()) return fail(latency, LoadError::NO_FILL, network->NoFillMessage());
    {
        std::lock_guard lock(s.mutex);
        // try_emplace leaves an existing entry alone, so a placement that is already loaded stays
        // showable while it is loaded again.
        s.loaded.try_emplace(placementId, false);
    }
    std::weak_ptr<ads::SimulatedNetwork> weakNetwork = network;
    network->After(latency, [listener, placementId = placementId, weakNetwork] {
        {
            EngineAdsState& st = EngineState();
            std::lock_guard lock(st.mutex);
            if (st.network.lock() != weakNetwork.lock()) return;
            // Covers both cases with one lookup: a missing entry is inserted as true, and the
            // assignment turns an existing false into true.
            st.loaded.try_emplace(placementId, true).first->second = true;
        }
        if (auto l = listener.lock()) l->OnAdLoaded(placementId);
    });
}

void Advertisement::Show(const std::string& placementId, std::weak_ptr<IShowListener> listener) {
    EngineAdsState& s = EngineState();
    std::shared_ptr<ads::SimulatedNetwork> network;
    bool initialized = false, loaded = false;
    {
        std::lock_guard lock(s.mutex);
        network = EngineNetwork(s);
        initialized = s.initialized;
        // Looked up with find so that asking for an unknown placement adds no entry; never
        // requested, still loading and already shown all count as not loaded.
        auto entry = s.loaded.find(placementId);
        loaded = entry != s.loaded.end() && entry->second;
    }
    if (!network) return;
    auto fail = [&](ShowError error, std::string message) {
        network->After(0, [listener, placementId = placementId, error, message] {
            if (auto l = listener.lock()) l->OnShowFailure(placementId, error, message);
        });
    };
    if (!initialized) return fail(ShowError::NOT_INITIALIZED, "The SDK is not initialized.");
    if (!loaded) return fail(ShowError::NOT_READY, "Placement " + placementId + " is not ready.");
    const auto& rewarded = network->behaviour().rewardedPlacements;
    // The settings, not the caller, decide the format, by exact match: with "bonus" listed,
    // "bonus" opens as rewarded and "Bonus" as interstitial.
    bool isRewarded = std::find(rewarded.begin(), rewarded.end(), placementId) != rewarded.end();
    std::weak_ptr<ads::SimulatedNetwork> weakNetwork = network;
    bool opened = network->BeginFullScreen(
        isRewarded ? ads::FullScreenKind::Rewarded : ads::FullScreenKind::Interstitial,
        [listener, placementId = placementId](bool completed) {
            if (auto l = listener.lock())
                l->OnShowComplete(placementId, completed ? ShowCompletionState::COMPLETED : ShowCompletionState::SKIPPED);
        });
    // The loaded flag is cleared only after this test, so a placement refused because another ad
    // is up can be shown later without a new load.
    if (!opened) return fail(ShowError::ALREADY_SHOWING, "Another ad is showing.");
    {
        std::lock_guard lock(s.mutex);
        s.loaded[placementId] = false;  // one show per load
    }
    network->After(0, [listener, placementId = placementId] {
        if (auto l = listener.lock()) l->OnShowStart(placementId);
    });
}

// Only recorded here; Banner::Load reads it when it creates a banner, so one that already exists
// does not move.
void Advertisement::Banner::SetPosition(BannerPosition position) {
    EngineAdsState& s = EngineState();
    std::lock_guard lock(s.mutex);
    s.position = position;
}

void Advertisement::Banner::Load(const std::string& placementId, BannerLoadOptions options) {
    EngineAdsState& s = EngineState();
    std::shared_ptr<ads::SimulatedNetwork> network;
    int banner = 0;
    {
        std::lock_guard lock(s.mutex);
        network = EngineNetwork(s);
        if (!network) return;
        // There is one slot, so the old banner goes before its id is overwritten; afterwards
        // nothing here could name it to destroy it.
        if (s.banner) network->DestroyBanner(s.banner);
        s.banner = network->CreateBanner(IsBannerTop(s.position));
        s.bannerPlacement = placementId;
        // The answer marks the banner made by this call, by its copied id, and not whichever one
        // is current when it arrives.
        banner = s.banner;
    }
    double latency = network->LoadLatency();
    std::string error;
    if (placementId.empty()) error = "The banner placement id is empty.";
    else if (!network->Fills()) error = network->NoFillMessage();
    std::weak_ptr<ads::SimulatedNetwork> weakNetwork = network;
    network->After(latency, [options, error, banner, weakNetwork] {
        if (!error.empty()) {
            if (options.errorCallback) options.errorCallback(error);
            return;
        }
        if (auto n = weakNetwork.lock()) n->SetBannerLoaded(banner, true);
        if (options.loadCallback) options.loadCallback();
    });
}

void Advertisement::Banner::Show(const std::string& placementId) {
    EngineAdsState& s = EngineState();
    std::lock_guard lock(s.mutex);
    auto network = EngineNetwork(s);
    // The placement must be that of the latest Banner::Load: after loading "a" and then "b",
    // Show("a") does nothing. The load need not have been answered yet.
    if (network && s.banner && placementId == s.bannerPlacement) network->SetBannerVisible(s.banner, true);
}

void Advertisement::Banner::Hide(bool destroy) {
    EngineAdsState& s = EngineState();
    std::lock_guard lock(s.mutex);
    auto network = EngineNetwork(s);
    if (!network || !s.banner) return;
    network->SetBannerVisible(s.banner, false);
    // A banner that is only hidden keeps its id and Show can bring it back; once destroyed, the id
    // is 0 and Show does nothing until the next Load.
    if (destroy) {
        network->DestroyBanner(s.banner);
        s.banner = 0;
    }
}

bool Advertisement::Banner::isLoaded() {
    EngineAdsState& s = EngineState();
    std::lock_guard lock(s.mutex);
    auto network = EngineNetwork(s);
    // The network is asked each time, and the id is tested first, so the answer is false before
    // any load and after Hide(true).
    return network && s.banner && network->BannerLoaded(s.banner);
}

}  // namespace engineads
