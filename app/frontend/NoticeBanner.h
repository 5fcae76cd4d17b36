#pragma once
// Draws the services' notice to the player (engine::PlayerNotice: "Progress is not being saved") as a small
// banner at the foot of the window, over the game and its interface.
namespace app::frontend {

class TextRenderer;
class UiPainter;

// Appends the banner to `paint` (screen pixels, y up). Draws nothing when there is no notice.
void DrawNoticeBanner(TextRenderer& text, UiPainter& paint, int screenWidth, int screenHeight);

}  // namespace app::frontend
