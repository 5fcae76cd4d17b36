#pragma once
// The bots' fingers: touches fed through the engine input at points a person could touch. A widget is touched
// only inside its visible rectangle (drawn, hit-testable, of positive size, on the screen) and only where it is
// the topmost widget hit, never at the centre of a collapsed or covered one.
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "platform/math/Geometry.h"

namespace engine {
class GameObject;
}

namespace app {

class ScreenInput {
public:
    explicit ScreenInput(GameSession& session) : m_session(session) {}

    // The part of the widget's rectangle a finger can land on, if any.
    static std::optional<engine::Rect> VisibleRect(const engine::GameObject& widget);
    // A point of the visible rectangle (as fractions of it; the centre by default) when a touch there reaches
    // this widget (or one of its children).
    static std::optional<engine::Vector2> TouchPoint(const engine::GameObject& widget,
                                                     engine::Vector2 fraction = {0.5f, 0.5f});
    // Why the widget cannot be touched ("" when it can), for the bots' accounts.
    static std::string WhyNotTouchable(const engine::GameObject& widget);

    // A finger down and, the frame after, up on the widget; steps the two frames. False when it cannot be touched.
    bool Tap(const engine::GameObject& widget);
    // Finger down on the widget at a point given as a fraction of its visible rectangle ((0.5, 0.5) the
    // centre); held until Release. Returns the finger id, or -1 when the widget cannot be touched.
    int Press(const engine::GameObject& widget, engine::Vector2 fraction = {0.5f, 0.5f});
    // Finger down at a screen point (a touch on the world, where the caller has checked no widget lies); held
    // until Release. Returns the finger id.
    int PressAt(engine::Vector2 screenPoint);
    void Move(int finger, engine::Vector2 screenPoint);
    void Release(int finger);

private:
    GameSession& m_session;
};

}  // namespace app
