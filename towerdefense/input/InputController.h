#pragma once
// The level's single input controller: turns the engine's touches, mouse and keys into pointer gestures (press,
// release, tap, drag start, drag, hold, wheel spin, pinch, mouse move) and picks which input scheme is active.
//
// Contract, once per frame in OnUpdate (unscaled time, so gestures work while the game is paused):
// 1. scheme switching: the active scheme is asked ShouldDeactivate(); when it says yes, the first other scheme
//    whose ShouldActivate() holds becomes active (the first scheme of `schemes` is active at the start);
// 2. touches, in the engine's touch order: a new finger raises `pressed`; a moving finger updates its record and
//    raises `startedDrag` once it is `dragThresholdTouch` pixels from where it went down, then `dragged` on every
//    frame it moves; a finger held still for `holdTime` seconds without dragging raises `startedHold`; two fingers
//    down with either moving raise `pinched`; a lifted finger raises `released`, then `tapped` when it neither
//    dragged nor was held and was down for at most `tapTime` seconds;
// 3. the first `trackMouseButtons` mouse buttons the same way (threshold `dragThresholdMouse`); a cursor that moved
//    raises `mouseMoved`; a wheel spin raises `spunWheel`.
// Records handed to handlers live until the pointer's release event has been raised; handlers may keep a pointer to
// a TouchInfo until then. Finger records are made with the controller and reused after their release (more fingers
// than `k_TouchRecords` at once make more), so a press allocates nothing. A flick is a release faster than `flickThreshold` screen heights per second; slower
// releases carry a zero `flickVelocity`.
#include <array>
#include <memory>
#include <vector>

#include "core/utilities/Singleton.h"
#include "platform/engine/Engine.h"
#include "towerdefense/input/PointerInfo.h"

namespace TowerDefense::Input {

class InputScheme;

class InputController : public Core::Utilities::Singleton<InputController> {
public:
    static constexpr int k_MaxMouseButtons = 3;
    static constexpr int k_TouchRecords = 10;  // finger records made with the controller

    // Settings.
    float dragThresholdTouch = 5;   // pixels
    float dragThresholdMouse = 5;   // pixels
    float tapTime = 0.2f;           // seconds
    float holdTime = 0.8f;          // seconds
    float mouseWheelSensitivity = 1;
    int trackMouseButtons = 2;      // buttons 0..n-1 are tracked
    float flickThreshold = 2;       // screen heights per second
    std::vector<engine::Ref<InputScheme>> schemes;  // the first is active at the start

    engine::Event<PointerActionInfo&> pressed;
    engine::Event<PointerActionInfo&> released;
    engine::Event<PointerActionInfo&> tapped;
    engine::Event<PointerActionInfo&> startedDrag;
    engine::Event<PointerActionInfo&> dragged;
    engine::Event<PointerActionInfo&> startedHold;
    engine::Event<WheelInfo&> spunWheel;
    engine::Event<PinchInfo&> pinched;
    engine::Event<PointerInfo&> mouseMoved;

    // Fingers down now (those lifted this frame are gone once their release was raised).
    int activeTouchCount() const { return static_cast<int>(m_Touches.size()); }
    // The record of a finger that is down, or null.
    const TouchInfo* FindTouch(int touchId) const;
    const TouchInfo* FirstTouch() const { return m_Touches.empty() ? nullptr : m_Touches.front().get(); }
    const MouseCursorInfo& basicMouseInfo() const { return m_Cursor; }
    // Whether a mouse button or the wheel or the cursor or a key did something this frame.
    bool mouseOrKeyActivity() const { return m_MouseOrKeyActivity; }
    InputScheme* activeScheme() const { return m_Active.get(); }
    int activeSchemeIndex() const;

    InputController();
    void OnStart() override;
    void OnUpdate() override;

private:
    // A finger record from the spare ones (made when none is left), and back among them after its release.
    std::unique_ptr<TouchInfo> TakeTouchRecord();
    void KeepTouchRecord(std::unique_ptr<TouchInfo> record);

    void SwitchSchemes();
    void UpdateTouches(float now, float dt);
    void UpdateMouse(float now, float dt);
    // Moves a pressed pointer to `position`, raising drag and hold events as they happen.
    void Track(PointerActionInfo& info, engine::Vector2 position, float threshold, float now, float dt);
    void Release(PointerActionInfo& info, float now);

    std::vector<std::unique_ptr<TouchInfo>> m_Touches;
    std::vector<std::unique_ptr<TouchInfo>> m_SpareTouches;
    std::array<MouseButtonInfo, k_MaxMouseButtons> m_Buttons{};
    MouseCursorInfo m_Cursor;
    bool m_CursorKnown = false;
    bool m_MouseOrKeyActivity = false;
    engine::Ref<InputScheme> m_Active;
};

}  // namespace TowerDefense::Input
