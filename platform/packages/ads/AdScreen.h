#pragma once
// What the ad networks show over the game (banners, one full-screen ad), for the front-end that draws it and,
// as a component, for scripts and --watch: `bannerShown`, `fullScreenShown`, `fullScreenKind`, `closable`,
// `secondsLeft`, and `Close` (the player's press on the close control). Main thread.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/packages/ads/SimulatedNetwork.h"

namespace ads {

class AdScreen : public engine::Component {
public:
    // Over every network.
    static std::vector<BannerOnScreen> Banners();
    static std::optional<FullScreenOnScreen> FullScreenAd();
    // Closes the full-screen ad when its close control shows (early for a video: no reward).
    static bool CloseFullScreenAd();

    bool bannerShown() const { return !Banners().empty(); }
    bool fullScreenShown() const { return FullScreenAd().has_value(); }
    std::string fullScreenKind() const;
    bool closable() const;
    // Whole seconds left, rounded up, as a countdown shows them.
    int secondsLeft() const;
    void Close() { CloseFullScreenAd(); }
};

}  // namespace ads
