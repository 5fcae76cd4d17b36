#pragma once
// The touch controls' on-screen buttons, queried by name: held, went down this frame, went up this frame; and
// their axes (the on-screen joystick's "Horizontal" and "Vertical", -1..1), read as they are now.
//
// A button is fed by a TouchButton component (a click on its UI button, a key of the engine input mapped to it,
// or a scene-bound call of its Press/Release/Tap methods) or by code through Press/Release/Tap here.
// Frame contract: a press made between frames (the input script, the front-end) counts for the next frame; a
// press made during a frame counts at once and for the rest of that frame. "Down" and "up" last one frame. A tap
// (a click) is down and up in the same frame. Keys mapped to buttons are read when the frame begins.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"

namespace touchcontrols {

class TouchButton;

class TouchInput : public engine::WorldSystem {
public:
    explicit TouchInput(engine::World& world);

    // Queries of the running world's controls; an unknown name reads as not pressed.
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    // 0 for an axis nothing has set.
    static float GetAxis(const std::string& name);
    // The running world's controls (throws if the world has none).
    static TouchInput& Current();

    void Press(const std::string& name);
    void Release(const std::string& name);
    void Tap(const std::string& name);

    bool Held(const std::string& name) const;
    bool Down(const std::string& name) const;
    bool Up(const std::string& name) const;
    void SetAxis(const std::string& name, float value) { m_axes[name] = value; }
    float Axis(const std::string& name) const;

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
    State& At(const std::string& name) { return m_buttons[name]; }
    const State* Find(const std::string& name) const;

    std::unordered_map<std::string, State> m_buttons;
    std::unordered_map<std::string, float> m_axes;
    std::vector<engine::Ref<TouchButton>> m_sources;
    bool m_inFrame = false;
};

}  // namespace touchcontrols
