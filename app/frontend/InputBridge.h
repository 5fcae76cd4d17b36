#pragma once
// Turns SDL events into the engine's input feed: the left mouse button as finger 0 of the touch screen (or, with
// --mouse, as the mouse), the wheel, and keys under the engine's key names. Window pixels (y down) become screen
// pixels (origin lower-left, y up).
#include <SDL2/SDL.h>

#include <functional>
#include <string>

#include "platform/math/Geometry.h"

namespace app::frontend {

class InputBridge {
public:
    // A press the interface keeps for itself (an open drop-down list); it never reaches the game.
    using PressFilter = std::function<bool(engine::Vector2 screenPoint)>;

    explicit InputBridge(bool mouseAsMouse) : m_mouseAsMouse(mouseAsMouse) {}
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
    PressFilter m_filter;
    engine::Vector2 m_pointer;
    bool m_held = false;      // the primary button is down and was passed on to the game
    bool m_swallowed = false; // the primary button is down but its press was kept by the interface
};

}  // namespace app::frontend
