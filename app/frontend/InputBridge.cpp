#include "app/frontend/InputBridge.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace app::frontend {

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
    using engine::Input;
    auto toScreen = [&](int x, int y) {
        return engine::Vector2{static_cast<float>(x) * scaleX, static_cast<float>(screenHeight) - static_cast<float>(y) * scaleY};
    };
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            m_pointer = toScreen(e.motion.x, e.motion.y);
            if (m_mouseAsMouse) Input::FeedMouseMove(m_pointer);
            else if (m_held) Input::FeedTouchMove(0, m_pointer);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            m_pointer = toScreen(e.button.x, e.button.y);
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                       : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (button < 0) break;
            if (button == 0) {
                if (down && m_filter && m_filter(m_pointer)) {
                    m_swallowed = true;
                    break;
                }
                if (!down && m_swallowed) {
                    m_swallowed = false;
                    break;
                }
                if (down == m_held) break;  // a release whose press never reached the game, or a doubled press
                m_held = down;
            }
            if (m_mouseAsMouse) {
                if (down) Input::FeedMouseDown(button, m_pointer);
                else Input::FeedMouseUp(button, m_pointer);
            } else if (button == 0) {
                if (down) Input::FeedTouchDown(0, m_pointer);
                else Input::FeedTouchUp(0, m_pointer);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::FeedMouseScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            std::string name = KeyName(e.key.keysym.sym);
            if (name.empty() || !Input::IsKnownKey(name)) break;
            if (e.type == SDL_KEYDOWN) Input::FeedKeyDown(name);
            else Input::FeedKeyUp(name);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus would otherwise stay held.
                Input::FeedReleaseAll();
                m_held = m_swallowed = false;
                engine::Screen::SetFocused(false);  // the game pauses what should not run unwatched
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                engine::Screen::SetFocused(true);
            }
            break;
        default: break;
    }
}

}  // namespace app::frontend
