#pragma once
// What the ad networks show over the game (banners, one full-screen ad), for the front-end that draws it and,
// as a component, for scripts and --watch: `bannerShown`, `fullScreenShown`, `fullScreenKind`, `closable`,
// `secondsLeft`, and `Close` (the player's press on the close control). Main thread.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"
#include "platform/packages/ads/SimulatedNetwork.h"

namespace ads {

class AdScreen : public engine::Component {
public:
    // Over every network.
    static std::vector<BannerOnScreen> Banners();
    // Whether a banner shows at the top (or bottom) edge; allocates nothing.
    static bool BannerShown(bool top);
    // A density-independent pixel of a screen of that size: a phone is about 360 of them across its short side.
    static float DensityUnit(int screenWidth, int screenHeight);
    // Where a banner lies on such a screen (pixels, origin lower-left): 320 x 50 units centred on its edge, never
    // wider than the screen.
    static engine::Rect BannerRect(int screenWidth, int screenHeight, bool top);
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
