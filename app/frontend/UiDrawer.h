#pragma once
// Draws the interface over the scene: every shown Canvas bottom first, each widget in its canvas's draw order
// (images as their sprites tinted by their colour, nine-sliced when the sprite has borders, or filled; texts;
// the built-in looks of buttons, sliders, toggles, drop-downs and scroll views that have no pictures of their
// own), tinted by interactable and pressed state and by canvas groups. Also draws an open drop-down's list and takes the presses that land on it.
#include <vector>

#include "platform/engine/Object.h"
#include "platform/math/Geometry.h"

namespace engine {
class Dropdown;
class World;
class Widget;
}  // namespace engine

namespace app::frontend {

class SpriteAtlas;
class TextRenderer;

class UiDrawer {
public:
    UiDrawer(TextRenderer& text, SpriteAtlas& sprites) : m_text(text), m_sprites(sprites) {}

    // `pointer` and `pointerHeld`: where the player points and whether the primary button or finger is down.
    void Draw(engine::World& world, int screenWidth, int screenHeight, engine::Vector2 pointer, bool pointerHeld);

    // A press while a drop-down list is open: on an option it chooses that option and closes the list, elsewhere
    // (but on the drop-down itself) it closes the list. Returns true when the press was used up here.
    bool HandlePress(engine::World& world, engine::Vector2 screenPoint);

    // The rows of an open drop-down's option list on the screen: below the drop-down, or above it when the
    // screen has no room below.
    static std::vector<engine::Rect> ListRows(const engine::Dropdown& dropdown);

private:
    void DrawWidget(engine::Widget& widget, engine::Rect rect);
    void DrawDropdownList(engine::Dropdown& dropdown);
    void Label(const std::string& text, engine::Rect rect, int pixelSize, engine::Color color, int anchor);

    TextRenderer& m_text;
    SpriteAtlas& m_sprites;
    engine::Vector2 m_pointer;
    bool m_held = false;
};

}  // namespace app::frontend
