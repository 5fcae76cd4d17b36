#pragma once
// How a simulated ad network behaves (start-up time, load latency, fill rate, failure texts, show lengths,
// callback threads), read from the data asset "@ads/<network name>" when the SDK starts, so tests and content
// folders script the network by supplying their own asset.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/DataAsset.h"

namespace ads {

struct NetworkBehaviour {
    float initializeSeconds = 0.5f;    // start-up time of the SDK
    bool initializeFails = false;      // start-up reports a failure instead
    std::string initializeError = "Initialization failed: no connection to the ad server.";
    float loadSecondsMin = 0.3f;       // an ad request answers after a latency in [min, max]
    float loadSecondsMax = 2.0f;
    float fillRate = 0.9f;             // chance that a request is filled
    std::vector<std::string> noFillMessages{"No fill.", "Request timed out.", "Network error."};
    float interstitialSeconds = 5.0f;  // how long a full-screen ad plays before it ends by itself
    float rewardedSeconds = 15.0f;
    float appOpenSeconds = 4.0f;
    float interstitialCloseAfter = 3.0f;  // when the close control appears
    float rewardedCloseAfter = 0.0f;      // a rewarded video may be closed at once, losing its reward
    float appOpenCloseAfter = 1.0f;
    int callbackThreads = 1;           // the SDK's own threads that deliver callbacks (1 to 8)
    // Frames wait until the SDK threads have delivered every callback due by then, one at a time, so a
    // headless run stays a pure function of its inputs. Off: the threads run free of the frames.
    bool lockstep = true;
    std::uint64_t seed = 1;
    std::vector<std::string> mediationAdapters;  // AdMob: names in the start-up status report ('!name': not ready)
    std::vector<std::string> rewardedPlacements{"Rewarded_Android", "Rewarded_iOS"};  // EngineAds: rewarded videos
};

class NetworkSettings : public engine::DataAsset {
public:
    NetworkBehaviour behaviour;
};

}  // namespace ads
