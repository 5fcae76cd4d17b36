#pragma once
// Draws what the ad networks show over the game, as a phone would: a banner strip at its screen edge, and a
// full-screen ad that covers everything, with its network's name, a progress bar, a countdown ("Reward in
// N s" for a rewarded video) and a close control that appears when the ad allows closing. Takes every press
// while a full-screen ad is up (a press on the close control closes it early); a press on a banner is used up.
#include <string>

#include "platform/math/Geometry.h"

namespace app::frontend {

class TextRenderer;
class UiPainter;

class AdDrawer {
public:
    explicit AdDrawer(TextRenderer& text) : m_text(text) {}

    // Appends what the ads show to `paint` (screen pixels, y up).
    void Draw(UiPainter& paint, int screenWidth, int screenHeight);
    // True when the press belongs to an ad (the game must not see it).
    bool HandlePress(engine::Vector2 screenPoint, int screenWidth, int screenHeight);

    // Where a banner and the close control of a full-screen ad are (pixels, origin at the lower left).
    static engine::Rect BannerRect(int screenWidth, int screenHeight, bool top);
    static engine::Rect CloseRect(int screenWidth, int screenHeight);

private:
    void Text(UiPainter& paint, const std::string& text, engine::Rect r, int pixelSize, engine::Color color, bool bold = false);

    TextRenderer& m_text;
};

}  // namespace app::frontend
