/*
 * Answers what the simulated networks have on screen at the moment of the call: banners, the
 * full-screen ad and the pixels a banner covers. Nothing is cached here, so the static queries
 * walk the networks on each call and the full-screen properties ask FullScreenAd again each time.
 * The tables at the end publish the component and the network settings by name.
 */
#include "platform/packages/ads/AdScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace ads {

std::vector<BannerOnScreen> AdScreen::Banners() {
    std::vector<BannerOnScreen> out;
    for (auto& network : SimulatedNetwork::All())
        for (auto& banner : network->BannersOnScreen()) out.push_back(banner);
    return out;
}

bool AdScreen::BannerShown(bool top) {
    bool shown = false;
    // Once one network says yes, the || skips ShowsBanner for those visited after it.
    SimulatedNetwork::ForEach([&shown, top](SimulatedNetwork& network) { shown = shown || network.ShowsBanner(top); });
    return shown;
}

// The shorter side decides, so turning the screen leaves the unit alone: 1080 x 1920 and 1920 x
// 1080 both give 1080 / 360 = 3 pixels.
float AdScreen::DensityUnit(int w, int h) { return static_cast<float>(std::min(w, h)) / 360.0f; }

// At 1080 x 1920 the unit is 3 and the banner 960 x 150, with x = (1080 - 960) / 2 = 60; y is 1920
// - 150 = 1770 at the top edge and 0 at the bottom.
engine::Rect AdScreen::BannerRect(int w, int h, bool top) {
    const float u = DensityUnit(w, h);
    const float bw = std::min(320 * u, static_cast<float>(w)), bh = 50 * u;
    return engine::Rect{(static_cast<float>(w) - bw) / 2, top ? static_cast<float>(h) - bh : 0.0f, bw, bh};
}

std::optional<FullScreenOnScreen> AdScreen::FullScreenAd() {
    std::optional<FullScreenOnScreen> shown;
    SimulatedNetwork::ForEach([&shown](SimulatedNetwork& network) {
        if (!shown) shown = network.FullScreen();
    });
    return shown;
}

bool AdScreen::CloseFullScreenAd() {
    // Only the first network found with a full-screen ad is asked to close it, and its answer is
    // final even when it refuses.
    for (auto& network : SimulatedNetwork::All())
        if (network->FullScreen()) return network->CloseFullScreen();
    return false;
}

std::string AdScreen::fullScreenKind() const {
    auto shown = FullScreenAd();
    return shown ? ToString(shown->kind) : "";
}

bool AdScreen::closable() const {
    auto shown = FullScreenAd();
    return shown && shown->closable();
}

int AdScreen::secondsLeft() const {
    auto shown = FullScreenAd();
    // The 1e-9 absorbs rounding in the time left: 4.2 shows as 5, but 5.0000000001 shows as 5 and
    // not 6.
    return shown ? static_cast<int>(std::ceil(shown->secondsLeft() - 1e-9)) : 0;
}

BW_COMPONENT(AdScreen, "AdScreen") {
    t.Property("bannerShown", &AdScreen::bannerShown);
    t.Property("fullScreenShown", &AdScreen::fullScreenShown);
    t.Property("fullScreenKind", &AdScreen::fullScreenKind);
    t.Property("closable", &AdScreen::closable);
    t.Property("secondsLeft", &AdScreen::secondsLeft);
    t.Method("Close", &AdScreen::Close);
}

BW_RECORD(NetworkBehaviour, "ads.NetworkBehaviour") {
    t.Setting("initializeSeconds", &NetworkBehaviour::initializeSeconds);
    t.Setting("initializeFails", &NetworkBehaviour::initializeFails);
    t.Setting("initializeError", &NetworkBehaviour::initializeError);
    t.Setting("loadSecondsMin", &NetworkBehaviour::loadSecondsMin);
    t.Setting("loadSecondsMax", &NetworkBehaviour::loadSecondsMax);
    t.Setting("fillRate", &NetworkBehaviour::fillRate);
    t.Setting("noFillMessages", &NetworkBehaviour::noFillMessages);
    t.Setting("interstitialSeconds", &NetworkBehaviour::interstitialSeconds);
    t.Setting("rewardedSeconds", &NetworkBehaviour::rewardedSeconds);
    t.Setting("appOpenSeconds", &NetworkBehaviour::appOpenSeconds);
    t.Setting("interstitialCloseAfter", &NetworkBehaviour::interstitialCloseAfter);
    t.Setting("rewardedCloseAfter", &NetworkBehaviour::rewardedCloseAfter);
    t.Setting("appOpenCloseAfter", &NetworkBehaviour::appOpenCloseAfter);
    t.Setting("callbackThreads", &NetworkBehaviour::callbackThreads);
    t.Setting("lockstep", &NetworkBehaviour::lockstep);
    t.Setting("seed", &NetworkBehaviour::seed);
    t.Setting("mediationAdapters", &NetworkBehaviour::mediationAdapters);
    t.Setting("rewardedPlacements", &NetworkBehaviour::rewardedPlacements);
}

BW_ASSET(NetworkSettings, "ads.NetworkSettings") { t.Setting("behaviour", &NetworkSettings::behaviour); }

}  // namespace ads
