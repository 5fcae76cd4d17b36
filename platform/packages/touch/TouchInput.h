#pragma once
// The touch controls' on-screen buttons, queried by name: held, went down this frame, went up this frame; and
// their axes (the on-screen joystick's "Horizontal" and "Vertical", -1..1), read as they are now.
//
// A button is fed by a TouchButton component (a click on its UI button, a key of the engine input mapped to it,
// or a scene-bound call of its Press/Release/Tap methods) or by code through Press/Release/Tap here.
// Frame contract: a press made between frames (the input script, the front-end) counts for the next frame; a
// press made during a frame counts at once and for the rest of that frame. "Down" and "up" last one frame. A tap
// (a click) is down and up in the same frame. Keys mapped to buttons are read when the frame begins.
//
// Buttons and axes are kept in short lists, in the order their names first came, with room reserved when the
// controls are made: a first press, a query or a button switched on in play allocates nothing (names of up to 15
// bytes live inside their string).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

namespace touchcontrols {

class TouchButton;

class TouchInput : public engine::WorldSystem {
public:
    explicit TouchInput(engine::World& world);

    // Queries of the running world's controls; an unknown name reads as not pressed.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // 0 for an axis nothing has set.
    static float GetAxis(std::string_view name);
    // The running world's controls (throws if the world has none).
    static TouchInput& Current();

    void Press(std::string_view name);
    void Release(std::string_view name);
    void Tap(std::string_view name);

    bool Held(std::string_view name) const;
    bool Down(std::string_view name) const;
    bool Up(std::string_view name) const;
    void SetAxis(std::string_view name, float value) { Slot(m_axes, name) = value; }
    float Axis(std::string_view name) const;

    // TouchButtons register while enabled so their keys are read each frame.
    void Add(TouchButton& button);
    void Remove(TouchButton& button);

    void BeforeFrame() override;
    void EndFrame() override;

private:
    struct State {
        bool held = false;
        bool down = false;
        bool up = false;
        bool releaseAtEnd = false;
        // Set between frames, applied when the next frame begins.
        bool pendingDown = false;
        bool pendingUp = false;
    };
    template <typename Value>
    using Named = std::vector<std::pair<std::string, Value>>;
    // The entry of `name` in `list`, added (value-initialised) when missing.
    template <typename Value>
    static Value& Slot(Named<Value>& list, std::string_view name) {
        for (auto& [n, v] : list)
            if (n == name) return v;
        return list.emplace_back(std::string(name), Value{}).second;
    }
    template <typename Value>
    static const Value* Lookup(const Named<Value>& list, std::string_view name) {
        for (const auto& [n, v] : list)
            if (n == name) return &v;
        return nullptr;
    }
    State& At(std::string_view name) { return Slot(m_buttons, name); }
    const State* Find(std::string_view name) const { return Lookup(m_buttons, name); }

    // A few dozen names at most: a list searched in order beats hashing each query.
    Named<State> m_buttons;
    Named<float> m_axes;
    std::vector<engine::Ref<TouchButton>> m_sources;
    bool m_inFrame = false;
};

}  // namespace touchcontrols
