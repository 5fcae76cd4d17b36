#pragma once
// The engine vendor's ad network SDK ("EngineAds"), simulated: start-up with a game id, placements that load
// with a latency and a fill rate and are shown once per load, and one banner. Behaviour comes from the asset
// "@ads/engineads" (see NetworkSettings.h); the placements named in `rewardedPlacements` play as rewarded
// videos, the others as interstitials.
//
// Threads: every call may be made from any thread. Listener callbacks arrive on the SDK's own threads, never
// before the call that caused them returns. Listeners are held weakly: one that is gone is not called.
#include <memory>
#include <string>

#include "platform/packages/ads/SimulatedNetwork.h"

namespace engineads {

inline constexpr const char* k_NetworkName = "EngineAds";

enum class InitializationError { UNKNOWN = 0, INTERNAL_ERROR = 1, INVALID_ARGUMENT = 2, AD_BLOCKER_DETECTED = 3 };
enum class LoadError { UNKNOWN = 0, INITIALIZE_FAILED = 1, INTERNAL_ERROR = 2, INVALID_ARGUMENT = 3, NO_FILL = 4, TIMEOUT = 5 };
enum class ShowError { NOT_INITIALIZED = 0, NOT_READY = 1, VIDEO_PLAYER_ERROR = 2, INVALID_ARGUMENT = 3,
                       NO_CONNECTION = 4, ALREADY_SHOWING = 5, INTERNAL_ERROR = 6 };
enum class ShowCompletionState { SKIPPED = 0, COMPLETED = 1, UNKNOWN = 2 };
enum class BannerPosition { TOP_LEFT = 0, TOP_CENTER = 1, TOP_RIGHT = 2, BOTTOM_LEFT = 3, BOTTOM_CENTER = 4,
                            BOTTOM_RIGHT = 5, CENTER = 6 };

const char* ToString(InitializationError e);
const char* ToString(LoadError e);
const char* ToString(ShowError e);
const char* ToString(ShowCompletionState s);

class IInitializationListener {
public:
    virtual ~IInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class ILoadListener {
public:
    virtual ~ILoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};

class IShowListener {
public:
    virtual ~IShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

class Advertisement {
public:
    // Main thread: starts the SDK for the game id.
    static void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<IInitializationListener> listener);
    static bool isInitialized();
    static void Load(const std::string& placementId, std::weak_ptr<ILoadListener> listener);
    static void Show(const std::string& placementId, std::weak_ptr<IShowListener> listener);

    class Banner {
    public:
        static void SetPosition(BannerPosition position);
        static void Load(const std::string& placementId, BannerLoadOptions options);
        static void Show(const std::string& placementId);
        // Hides the banner; it stays loaded unless destroyed.
        static void Hide(bool destroy = false);
        static bool isLoaded();
    };
};

}  // namespace engineads
