/*
 * Translates SDL events into input lines and hands them to the sender. Mouse positions are first
 * turned into lower-left-origin screen pixels and remembered as the pointer. A left press goes
 * through the press filter before it can reach the game, and two flags carry that decision over to
 * the moves and the release that follow. Keys pass only if they have a name here and the engine
 * knows it.
 */
#include "app/frontend/InputBridge.h"

#include "platform/input/Input.h"

namespace app::frontend {

// SDL's codes for letters and digits are their ASCII characters, and its codes for keypad 1 to 9
// and F1 to F12 run consecutively, so those names are computed: SDLK_F1 + 4 gives "F5". Keypad 0
// follows 9 in SDL's order, so it needs its own case below.
std::string InputBridge::KeyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>(key));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>(key));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
    switch (key) {
        case SDLK_KP_0: return "0";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_SPACE: return "Space";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Return";
        case SDLK_TAB: return "Tab";
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_DELETE: return "Delete";
        case SDLK_UP: return "UpArrow";
        case SDLK_DOWN: return "DownArrow";
        case SDLK_LEFT: return "LeftArrow";
        case SDLK_RIGHT: return "RightArrow";
        case SDLK_LSHIFT: return "LeftShift";
        case SDLK_RSHIFT: return "RightShift";
        case SDLK_LCTRL: return "LeftControl";
        case SDLK_RCTRL: return "RightControl";
        case SDLK_LALT: return "LeftAlt";
        case SDLK_RALT: return "RightAlt";
        default: return "";
    }
}

void InputBridge::Handle(const SDL_Event& e, float scaleX, float scaleY, int screenHeight) {
    auto toScreen = [&](int x, int y) {
        // Scales before flipping: with a drawable height of 1080 and a scale of 2, window y 100
        // becomes 1080 - 200 = 880.
        return engine::Vector2{static_cast<float>(x) * scaleX, static_cast<float>(screenHeight) - static_cast<float>(y) * scaleY};
    };
    auto pos = [](engine::Vector2 p) { return engine::Json::array({p.x, p.y}); };
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            m_pointer = toScreen(e.motion.x, e.motion.y);
            if (m_mouseAsMouse) m_send("mouse", {{"mouse", "move"}, {"pos", pos(m_pointer)}});
            else if (m_held) m_send("touch", {{"touch", "move"}, {"id", 0}, {"pos", pos(m_pointer)}});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            m_pointer = toScreen(e.button.x, e.button.y);
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                       : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            // Other buttons have no number in the input lines, though the pointer position has
            // been updated by now.
            if (button < 0) break;
            if (button == 0) {
                // The filter sees left presses only; when it keeps one, m_held stays false, so
                // touch moves are withheld too.
                if (down && m_filter && m_filter(m_pointer)) {
                    m_swallowed = true;
                    break;
                }
                // The release belonging to a kept press is kept as well, otherwise the game would
                // see an "up" without a "down".
                if (!down && m_swallowed) {
                    m_swallowed = false;
                    break;
                }
                if (down == m_held) break;  // a release whose press never reached the game, or a doubled press
                m_held = down;
            }
            const char* verb = down ? "down" : "up";
            if (m_mouseAsMouse) m_send("mouse", {{"mouse", verb}, {"button", button}, {"pos", pos(m_pointer)}});
            else if (button == 0) m_send("touch", {{"touch", verb}, {"id", 0}, {"pos", pos(m_pointer)}});
            break;
        }
        case SDL_MOUSEWHEEL: {
            // SDL reports a flipped wheel with its signs reversed; this turns them back.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            m_send("mouse", {{"mouse", "scroll"}, {"delta", {e.wheel.preciseX * flip, e.wheel.preciseY * flip}}});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat would otherwise send further "down" lines for a key that is already
            // held.
            if (e.key.repeat) break;
            std::string name = KeyName(e.key.keysym.sym);
            if (name.empty() || !engine::Input::IsKnownKey(name)) break;
            m_send("key", {{"key", name}, {"state", e.type == SDL_KEYDOWN ? "down" : "up"}});
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys and fingers held while another window has focus would otherwise stay held; the game pauses
                // what should not run unwatched.
                m_held = m_swallowed = false;
                m_send("focus", {{"focus", false}});
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                m_send("focus", {{"focus", true}});
            }
            break;
        default: break;
    }
}

}  // namespace app::frontend
