#pragma once
// Turns SDL events into the engine's input feed: the left mouse button as finger 0 of the touch screen (or, with
// --mouse, as the mouse), the wheel, keys under the engine's key names, and the window's focus. Window pixels
// (y down) become screen pixels (origin lower-left, y up). Each event reaches the game as the input-script line
// that stands for it ({"touch": "down", "id": 0, "pos": [x, y]}, ...), run through the script's own actions, so a
// recorded session (`play --record`) replays headless through the very same path.
#include <SDL2/SDL.h>

#include <functional>
#include <string>

#include "platform/engine/Reflection.h"
#include "platform/math/Geometry.h"

namespace app::frontend {

class InputBridge {
public:
    // A press the interface keeps for itself (an open drop-down list); it never reaches the game.
    using PressFilter = std::function<bool(engine::Vector2 screenPoint)>;

    // Runs one input line (`action` is its action key: touch, mouse, key or focus).
    using Sender = std::function<void(const std::string& action, const engine::Json& line)>;

    InputBridge(bool mouseAsMouse, Sender send) : m_mouseAsMouse(mouseAsMouse), m_send(std::move(send)) {}
    void SetPressFilter(PressFilter filter) { m_filter = std::move(filter); }

    // `scaleX`/`scaleY`: drawable pixels per window unit; `screenHeight`: the drawable height in pixels.
    void Handle(const SDL_Event& event, float scaleX, float scaleY, int screenHeight);

    // Where the pointer is and whether the primary button or finger is held (for pressed looks).
    engine::Vector2 pointer() const { return m_pointer; }
    bool pointerHeld() const { return m_held; }

    // The engine's name of an SDL key, or "" for a key the engine does not know.
    static std::string KeyName(SDL_Keycode key);

private:
    bool m_mouseAsMouse;
    Sender m_send;
    PressFilter m_filter;
    engine::Vector2 m_pointer;
    bool m_held = false;      // the primary button is down and was passed on to the game
    bool m_swallowed = false; // the primary button is down but its press was kept by the interface
};

}  // namespace app::frontend
