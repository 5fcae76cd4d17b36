#pragma once
// Draws the interface over the scene: every shown Canvas bottom first, each widget in its canvas's draw order
// (images as their sprites tinted by their colour, nine-sliced when the sprite has borders, or filled; texts;
// the built-in looks of buttons, sliders, toggles, drop-downs and scroll views that have no pictures of their
// own), tinted by interactable and pressed state and by canvas groups. Also draws an open drop-down's list and takes the presses that land on it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frontend/ContrastCheck.h"

#include "platform/engine/Object.h"
#include "platform/engine/Reflection.h"
#include "platform/math/Geometry.h"
#include "platform/ui/Canvas.h"

namespace engine {
class Dropdown;
class World;
class Widget;
}  // namespace engine

namespace app::frontend {

class SpriteAtlas;
class TextRenderer;
class UiPainter;

class UiDrawer {
public:
    UiDrawer(TextRenderer& text, SpriteAtlas& sprites) : m_text(text), m_sprites(sprites) {}

    // Appends the shown canvases to `paint`'s batch, in draw order with their clip rectangles. `pointer` and
    // `pointerHeld`: where the player points and whether the primary button or finger is down. Without `texts`
    // the texts are measured (textBoxes) but not drawn, to read what lies behind them.
    void Draw(UiPainter& paint, engine::Vector2 pointer, bool pointerHeld, bool texts = true);
    // The texts of the last Draw that a person can read (not under a picture drawn after them), where they were.
    const std::vector<TextBox>& textBoxes();
    // Changes whenever the last Draw showed other widgets, places or words than the one before.
    std::size_t signature() const { return m_signature; }

    // A press while a drop-down list is open: on an option it chooses that option and closes the list, elsewhere
    // (but on the drop-down itself) it closes the list. Returns true when the press was used up here. The choice
    // reaches the game as the input-script lines that make it (a "call" of SetValue, then of Hide), run by `send`,
    // so a recorded session holds it; a drop-down its scene file gives no id is changed directly.
    using LineSender = std::function<void(const std::string& action, const engine::Json& line)>;
    bool HandlePress(engine::World& world, engine::Vector2 screenPoint, const LineSender& send);

    // The rows of an open drop-down's option list on the screen: below the drop-down, or above it when the
    // screen has no room below.
    static std::vector<engine::Rect> ListRows(const engine::Dropdown& dropdown);

private:
    void DrawWidget(engine::Widget& widget, engine::Rect rect);
    void DrawDropdownList(engine::Dropdown& dropdown);
    void Label(std::string_view text, engine::Rect rect, int pixelSize, engine::Color color, int anchor,
               engine::Color outline = {0, 0, 0, 0});

    TextRenderer& m_text;
    SpriteAtlas& m_sprites;
    UiPainter* m_paint = nullptr;  // during Draw
    engine::Vector2 m_pointer;
    bool m_held = false;
    bool m_drawTexts = true;
    const engine::Widget* m_drawing = nullptr;
    std::vector<TextBox> m_boxes;  // the first m_boxCount are this Draw's; the rest keep their memory
    std::size_t m_boxCount = 0;
    std::vector<TextBox> m_readable;
    std::string m_plain;  // a marked-up text without its tags
    std::vector<engine::Canvas*> m_canvases;
    std::vector<engine::Canvas::DrawItem> m_items;
    std::vector<engine::Dropdown*> m_open;
    struct Cover {
        const engine::Widget* widget;
        int order;
        engine::Rect rect;
    };
    int m_drawn = 0;  // widgets drawn so far in this Draw
    std::vector<std::pair<const engine::Widget*, int>> m_textOwners;  // per text box: who drew it, when
    std::vector<Cover> m_covers;  // opaque enough pictures, in draw order
    std::size_t m_signature = 0;
};

}  // namespace app::frontend
