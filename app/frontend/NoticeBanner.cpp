#include "app/frontend/NoticeBanner.h"

#include <algorithm>

#include "app/frontend/TextRenderer.h"
#include "app/frontend/UiShapes.h"
#include "platform/services/PlayerNotice.h"

namespace app::frontend {

void DrawNoticeBanner(TextRenderer& text, UiPainter& paint, int screenWidth, int screenHeight) {
    const auto notice = engine::PlayerNotice::Current();
    if (!notice) return;
    // Readable on a phone held either way: about 2.2% of the shorter side, at least 14 px.
    const int pixelSize = std::max(14, std::min(screenWidth, screenHeight) * 22 / 1000);
    // As wide as the text, so it hides as little of the game as it can; wrapped only when it would not fit.
    const int wrap = screenWidth * 9 / 10;
    const TextTexture* t = text.Get(*notice, pixelSize, 0, TextAlign::Center, true);
    if (t && t->width > wrap) t = text.Get(*notice, pixelSize, wrap, TextAlign::Center, true);
    if (!t) return;
    const float pad = static_cast<float>(pixelSize) * 0.6f;
    const float w = static_cast<float>(t->width) + 2 * pad, h = static_cast<float>(t->height) + 2 * pad;
    const float left = (static_cast<float>(screenWidth) - w) / 2;
    // At the foot of the screen, between the joystick and the buttons: the head of the screen holds the HUD.
    const float top = h + static_cast<float>(pixelSize) * 0.4f;
    paint.Fill(engine::Rect{left, top - h, w, h}, engine::Color{0.55f, 0.08f, 0.05f, 0.9f});
    paint.Label(*t, left + pad, top - pad, engine::Color{1, 1, 1, 1});
}

}  // namespace app::frontend
