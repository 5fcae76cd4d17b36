#pragma once
// Holds one world's input state and the events fed for the next frame; applies them in BeforeFrame, before
// any other system or component looks at input. Input (Input.h) is the facade over the current world's system.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/input/Input.h"

namespace engine {

class InputSystem : public WorldSystem {
public:
    explicit InputSystem(World& world);

    struct FedEvent {
        enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseDown, MouseUp, Scroll,
                          KeyDown, KeyUp, ReleaseAll };
        Kind kind = Kind::MouseMove;
        int id = 0;  // finger id or mouse button
        Vector2 position;
        bool hasPosition = false;
        std::string key;
    };

    void Feed(FedEvent event);
    void BeforeFrame() override;

    // The current world's system; throws EngineError when there is no world.
    static InputSystem& Current();

    // This frame's state.
    std::vector<Touch> touches;
    Vector2 mousePosition;
    Vector2 mouseScrollDelta;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    std::set<std::string, std::less<>> keysHeld, keysDown, keysUp;

    bool IsFingerBusy(int fingerId) const;

private:
    // Applies one event of m_pending; false when it must wait for the next frame (a release right after its press).
    bool Apply(const FedEvent& e);
    // Whether the press of what `release` releases was applied in this same frame.
    bool PressedNow(const FedEvent& release) const;

    World& m_world;
    static constexpr std::size_t k_ReservedTouches = 10;
    std::vector<FedEvent> m_pending;
    std::vector<FedEvent> m_later;               // events that wait for the next frame (while applying)
    std::vector<const FedEvent*> m_pressedNow;   // presses applied this frame (into m_pending, while applying)
    std::vector<double> m_touchChanged;  // per touch: unscaled time of its last change
};

}  // namespace engine
