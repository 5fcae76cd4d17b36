/*
 * Paints the ads that ads::AdScreen reports on top of the game and decides which presses belong to
 * them. Draw and HandlePress each ask AdScreen for the current ads and keep no copy, and both take
 * their geometry from BannerRect and CloseRect, so the spot that reacts is the spot that was
 * painted. Sizes are multiples of the density unit `u`, in pixels with y up. Later fills cover
 * earlier ones, so the order inside Draw is the stacking order.
 */
#include "app/frontend/AdDrawer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/frontend/TextRenderer.h"
#include "app/frontend/UiShapes.h"
#include "platform/packages/ads/AdScreen.h"

namespace app::frontend {
namespace {

using engine::Color;
using engine::Rect;

// Density-independent pixels: a phone screen is about 360 of them across its short side.
float AdUnit(int w, int h) { return ads::AdScreen::DensityUnit(w, h); }

// Made-up advertisers, one per network, so a player sees at a glance that this is an ad and whose.
const char* AdvertiserLine(const std::string& network) {
    return network == "AdMob" ? "Castle Clash of Wyrms - build your keep today!" : "Sky Farm Saga - grow, fly, harvest!";
}

// A name other than "AdMob" falls to the second colour, the same split AdvertiserLine makes.
Color NetworkColour(const std::string& network) {
    return network == "AdMob" ? Color{0.16f, 0.42f, 0.86f, 1} : Color{0.55f, 0.25f, 0.75f, 1};
}

}  // namespace

Rect AdDrawer::BannerRect(int w, int h, bool top) { return ads::AdScreen::BannerRect(w, h, top); }

// The upper right corner, since y grows upwards. With a unit of 3 on a 1080 x 2400 screen the
// square is 120 wide with a margin of 36, so it starts at (924, 2244).
Rect AdDrawer::CloseRect(int w, int h) {
    const float u = AdUnit(w, h), s = 40 * u, margin = 12 * u;
    return Rect{static_cast<float>(w) - s - margin, static_cast<float>(h) - s - margin, s, s};
}

// Centres the text on the middle of `r`; the width goes to the text renderer as at least 1 pixel,
// while the height serves the centring alone. Label gets the top edge, hence half the height is
// added. Rounding keeps the texture on whole pixels: a centre at 100 and a height of 31 give
// 115.5, drawn at 116.
void AdDrawer::Text(UiPainter& paint, const std::string& text, Rect r, int pixelSize, Color color, bool bold) {
    const TextTexture* t = m_text.Get(text, pixelSize, static_cast<int>(std::max(r.width, 1.0f)), TextAlign::Center, bold);
    if (!t) return;
    const float x = r.center().x - static_cast<float>(t->width) / 2;
    const float top = r.center().y + static_cast<float>(t->height) / 2;
    paint.Label(*t, std::round(x), std::round(top), color);
}

void AdDrawer::Draw(UiPainter& paint, int w, int h) {
    const auto banners = ads::AdScreen::Banners();
    const auto full = ads::AdScreen::FullScreenAd();
    if (banners.empty() && !full) return;
    const float u = AdUnit(w, h);
    const Color white{1, 1, 1, 1}, yellow{1, 0.85f, 0.2f, 1};

    for (const auto& banner : banners) {
        Rect r = BannerRect(w, h, banner.top);
        // The strip the banner lies in, then the ad itself.
        paint.Fill(Rect{0, r.y, static_cast<float>(w), r.height}, Color{0.05f, 0.05f, 0.07f, 0.9f});
        paint.Fill(r, NetworkColour(banner.network));
        paint.Fill(Rect{r.x, r.yMax() - 14 * u, 22 * u, 14 * u}, yellow);
        Text(paint, "Ad", Rect{r.x, r.yMax() - 14 * u, 22 * u, 14 * u}, static_cast<int>(10 * u), Color{0, 0, 0, 1}, true);
        // Starts 24 units in and is 90 narrower than the banner, so it ends 66 units from the
        // right edge, 4 short of the install button.
        Text(paint, AdvertiserLine(banner.network), Rect{r.x + 24 * u, r.y + 16 * u, r.width - 90 * u, 30 * u},
             static_cast<int>(12 * u), white);
        Rect install{r.xMax() - 62 * u, r.y + 10 * u, 54 * u, 30 * u};
        paint.Fill(install, Color{0.2f, 0.75f, 0.3f, 1});
        Text(paint, "INSTALL", install, static_cast<int>(10 * u), white, true);
        Text(paint, banner.network, Rect{r.x + 24 * u, r.y + 2 * u, r.width - 90 * u, 14 * u}, static_cast<int>(9 * u),
             Color{1, 1, 1, 0.7f});
    }

    if (!full) return;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    paint.Fill(Rect{0, 0, fw, fh}, Color{0.03f, 0.03f, 0.05f, 1});
    const bool rewarded = full->kind == ads::FullScreenKind::Rewarded;
    // The "creative": a panel in the network's colour with the advertiser's line.
    const float side = std::min(fw * 0.85f, fh - 150 * u);
    // Sits 20 units below the middle. As the side is at most the height less 150 units, at least
    // 95 stay free above, enough for the caption (up to 32 above the panel) and the countdown
    // (down to 52 below the screen's top).
    Rect panel{(fw - side) / 2, (fh - side) / 2 - 20 * u, side, side};
    paint.Fill(panel, NetworkColour(full->network));
    Text(paint, AdvertiserLine(full->network), Rect{panel.x + 16 * u, panel.center().y, panel.width - 32 * u, 60 * u},
         static_cast<int>(20 * u), white, true);
    Text(paint, rewarded ? "Watch to the end to earn your reward" : "Tap INSTALL to play free",
         Rect{panel.x + 16 * u, panel.center().y - 60 * u, panel.width - 32 * u, 40 * u}, static_cast<int>(14 * u), white);
    Text(paint, std::string("Advertisement - ") + full->network, Rect{0, panel.yMax() + 4 * u, fw, 28 * u},
         static_cast<int>(13 * u), Color{1, 1, 1, 0.75f});

    // Progress along the bottom and the countdown.
    const float progress = full->duration > 0 ? static_cast<float>(std::clamp(full->elapsed / full->duration, 0.0, 1.0)) : 1;
    paint.Fill(Rect{0, 0, fw, 6 * u}, Color{1, 1, 1, 0.2f});
    paint.Fill(Rect{0, 0, fw * progress, 6 * u}, yellow);
    // Rounds up, so 4.2 s left reads 5 and 0 appears at the end. The tiny subtraction keeps a
    // floating-point leftover such as 5.0000000001 from reading 6.
    const int left = static_cast<int>(std::ceil(full->secondsLeft() - 1e-9));
    std::string countdown = (rewarded ? "Reward in " : "Ends in ") + std::to_string(left) + " s";
    Rect pill{12 * u, fh - 52 * u, 120 * u, 40 * u};
    paint.Fill(pill, Color{0, 0, 0, 0.6f});
    Text(paint, countdown, pill, static_cast<int>(14 * u), yellow, true);

    if (full->closable()) {
        Rect close = CloseRect(w, h);
        paint.Fill(close, Color{0, 0, 0, 0.6f});
        Text(paint, "X", close, static_cast<int>(22 * u), white, true);
        // The note goes away once the countdown reaches 0. It spans 260 units from 220 left of the
        // close control, so both end at the same right edge.
        if (rewarded && left > 0)
            Text(paint, "Closing now gives no reward", Rect{close.x - 220 * u, close.y - 28 * u, 260 * u, 24 * u},
                 static_cast<int>(11 * u), Color{1, 1, 1, 0.7f});
    } else {
        // Held at 1 or more below, so the text cannot say 0 while the ad still refuses to close.
        const int wait = static_cast<int>(std::ceil(full->closableAfter - full->elapsed - 1e-9));
        Rect close = CloseRect(w, h);
        Text(paint, "Close in " + std::to_string(std::max(wait, 1)) + " s", Rect{close.x - 80 * u, close.y, close.width + 80 * u, close.height},
             static_cast<int>(12 * u), Color{1, 1, 1, 0.7f});
    }
}

// A full-screen ad is checked first and takes the press even while it cannot be closed yet, so
// banners underneath get no say.
bool AdDrawer::HandlePress(engine::Vector2 p, int w, int h) {
    if (auto full = ads::AdScreen::FullScreenAd()) {
        if (full->closable() && CloseRect(w, h).Contains(p)) ads::AdScreen::CloseFullScreenAd();
        return true;  // the ad covers the game
    }
    // Tests the banner's own rectangle, not the full-width strip Draw paints behind it.
    for (const auto& banner : ads::AdScreen::Banners())
        if (BannerRect(w, h, banner.top).Contains(p)) return true;
    return false;
}

}  // namespace app::frontend
