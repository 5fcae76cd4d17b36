/*
 * Polls touches and mouse once per frame and turns them into gesture events. OnUpdate first notes
 * mouse and key activity, then lets the schemes switch on it, so the handlers called afterwards
 * see the scheme chosen for this frame. Fingers and mouse buttons share StartPress, Track and
 * Release, which keep one pointer's start, smoothed velocity and drag and hold flags in its
 * record. Finger records travel between the pressed list and the spare list, while button records
 * stay in a fixed array.
 */
#include "towerdefense/input/InputController.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "towerdefense/input/InputScheme.h"

namespace TowerDefense::Input {

using engine::Vector2;

namespace {

// Share of the newest frame in the smoothed pointer velocity.
constexpr float k_FlickSmoothing = 0.5f;

// Without a world or an event system the pointer counts as over no widget.
bool PointerOverWidget(int pointerId) {
    auto* world = engine::World::CurrentOrNull();
    if (!world || !world->System<engine::EventSystem>()) return false;
    return world->System<engine::EventSystem>()->IsPointerOverWidget(pointerId);
}

// Clears what the last press left, since button records are reused. The widget test is made once
// per press: a drag begun on the map stays a map drag when it crosses a widget.
void StartPress(PointerActionInfo& info, Vector2 position, float now, int pointerId) {
    info.currentPosition = info.previousPosition = info.startPosition = position;
    info.delta = info.flickVelocity = Vector2{};
    info.totalMovement = 0;
    info.startTime = now;
    info.isDrag = info.isHold = info.wasHold = false;
    info.startedOverUI = PointerOverWidget(pointerId);
}

}  // namespace

// Fingers 100 pixels apart last frame and 130 now give 30. A finger that rested has equal current
// and previous positions, so it adds no movement of its own.
float PinchInfo::DistanceDelta() const {
    if (!touch1 || !touch2) return 0;
    float now = Vector2::Distance(touch1->currentPosition, touch2->currentPosition);
    float before = Vector2::Distance(touch1->previousPosition, touch2->previousPosition);
    return now - before;
}

Vector2 PinchInfo::Centre() const {
    if (!touch1 || !touch2) return {};
    return (touch1->currentPosition + touch2->currentPosition) * 0.5f;
}

// Also true while the controller has not yet picked a scheme.
bool InputScheme::isActiveScheme() const {
    if (!InputController::instanceExists()) return true;
    InputScheme* active = InputController::instance()->activeScheme();
    return !active || active == this;
}

// The null test keeps an empty entry from matching an unset m_Active; -1 means no match.
int InputController::activeSchemeIndex() const {
    for (std::size_t i = 0; i < schemes.size(); ++i)
        if (schemes[i] && schemes[i].get() == m_Active.get()) return static_cast<int>(i);
    return -1;
}

const TouchInfo* InputController::FindTouch(int touchId) const {
    for (const auto& t : m_Touches)
        if (t->touchId == touchId) return t.get();
    return nullptr;
}

InputController::InputController() {
    m_Touches.reserve(k_TouchRecords);
    m_SpareTouches.reserve(k_TouchRecords);
    for (int i = 0; i < k_TouchRecords; ++i) m_SpareTouches.push_back(std::make_unique<TouchInfo>());
}

// A reused record is reset to a fresh TouchInfo, so no flags or positions of the previous finger
// remain.
std::unique_ptr<TouchInfo> InputController::TakeTouchRecord() {
    if (m_SpareTouches.empty()) return std::make_unique<TouchInfo>();
    std::unique_ptr<TouchInfo> record = std::move(m_SpareTouches.back());
    m_SpareTouches.pop_back();
    *record = TouchInfo{};
    return record;
}

void InputController::KeepTouchRecord(std::unique_ptr<TouchInfo> record) {
    if (record) m_SpareTouches.push_back(std::move(record));
}

// Seeds the cursor so that the first update does not take the step from (0, 0) for a mouse
// movement.
void InputController::OnStart() {
    m_Cursor.currentPosition = m_Cursor.previousPosition = engine::Input::mousePosition();
    m_CursorKnown = true;
}

void InputController::OnUpdate() {
    if (instance() != this) return;
    const float now = engine::Time::unscaledTime();
    const float dt = engine::Time::unscaledDeltaTime();
    const Vector2 mouse = engine::Input::mousePosition();
    // m_Cursor still holds last frame's position here; after UpdateMouse the comparison would find
    // no movement.
    m_MouseOrKeyActivity = engine::Input::anyKeyDown() || engine::Input::mouseScrollDelta().sqrMagnitude() > 0 ||
                           (m_CursorKnown && (mouse - m_Cursor.currentPosition).sqrMagnitude() > 0);
    for (int b = 0; b < k_MaxMouseButtons; ++b)
        m_MouseOrKeyActivity = m_MouseOrKeyActivity || engine::Input::GetMouseButton(b);
    SwitchSchemes();
    UpdateTouches(now, dt);
    UpdateMouse(now, dt);
}

// If the active scheme wants to leave but no other one wants to take over, it stays. List order
// decides between several candidates.
void InputController::SwitchSchemes() {
    if (!m_Active && !schemes.empty()) m_Active = schemes.front();
    if (m_Active && !m_Active->ShouldDeactivate()) return;
    for (const auto& scheme : schemes) {
        if (!scheme || scheme.get() == m_Active.get()) continue;
        if (scheme->ShouldActivate()) {
            m_Active = scheme;
            return;
        }
    }
}

void InputController::Track(PointerActionInfo& info, Vector2 position, float threshold, float now, float dt) {
    info.previousPosition = info.currentPosition;
    info.currentPosition = position;
    info.delta = position - info.previousPosition;
    info.totalMovement += info.delta.magnitude();
    // Halfway blending evens out jitter: from rest, 10 pixels per 0.02 s frame is 500 pixels per
    // second, so the value goes 250, 375 and so on. A frame of zero length is skipped because it
    // would divide by zero.
    if (dt > 0) info.flickVelocity = Vector2::Lerp(info.flickVelocity, info.delta * (1.0f / dt), k_FlickSmoothing);
    const bool moved = info.delta.sqrMagnitude() > 0;
    // Measured straight from the start, not by totalMovement, so a trembling finger does not
    // become a drag. Once set, isDrag lasts until the next press, even if the pointer returns.
    if (!info.isDrag && Vector2::Distance(position, info.startPosition) >= threshold) {
        info.isDrag = true;
        info.isHold = false;
        startedDrag.Raise(info);
    }
    if (info.isDrag && moved) dragged.Raise(info);
    // Needs Track to run on motionless frames too, or a resting pointer would never become a hold.
    // The two flags limit this to one hold per press.
    if (!info.isDrag && !info.isHold && now - info.startTime >= holdTime) {
        info.isHold = info.wasHold = true;
        startedHold.Raise(info);
    }
}

void InputController::Release(PointerActionInfo& info, float now) {
    const float screenHeight = static_cast<float>(engine::Screen::height());
    // Scales with the screen: at 1080 pixels high and a threshold of 2, anything below 2160 pixels
    // per second is zeroed before the handlers see it.
    if (info.flickVelocity.magnitude() < flickThreshold * screenHeight) info.flickVelocity = Vector2{};
    released.Raise(info);
    // Tests wasHold because a drag clears isHold. With the default times, a still press of 0.5 s
    // is neither a tap nor a hold.
    if (!info.isDrag && !info.wasHold && now - info.startTime <= tapTime) tapped.Raise(info);
}

void InputController::UpdateTouches(float now, float dt) {
    // Clears last frame's movement first; otherwise a finger that Track skips below would keep an
    // old delta and could raise a false pinch.
    for (auto& info : m_Touches) {
        info->previousPosition = info->currentPosition;
        info->delta = Vector2{};
    }
    for (const engine::Touch& touch : engine::Input::touches()) {
        auto found = std::find_if(m_Touches.begin(), m_Touches.end(),
                                  [&](const auto& t) { return t->touchId == touch.fingerId; });
        if (found == m_Touches.end()) {
            // A finger first seen as it lifts never had a press, so it gets no release either.
            if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) continue;
            std::unique_ptr<TouchInfo> info = TakeTouchRecord();
            info->touchId = touch.fingerId;
            StartPress(*info, touch.position, now, touch.fingerId);
            // Stored before the event, so handlers of the press already find this finger in
            // FindTouch and activeTouchCount.
            m_Touches.push_back(std::move(info));
            pressed.Raise(*m_Touches.back());
            continue;
        }
        TouchInfo& info = **found;
        const bool lifted = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        // A finger lifted where it was keeps the speed it had, so a flick is not slowed by its own release.
        if (!lifted || (touch.position - info.currentPosition).sqrMagnitude() > 0)
            Track(info, touch.position, dragThresholdTouch, now, dt);
    }
    // New fingers are appended and removals keep the order, so these are the two pressed longest;
    // further fingers do not affect the pinch.
    if (m_Touches.size() >= 2 && (m_Touches[0]->delta.sqrMagnitude() > 0 || m_Touches[1]->delta.sqrMagnitude() > 0)) {
        PinchInfo pinch{m_Touches[0].get(), m_Touches[1].get()};
        pinched.Raise(pinch);
    }
    // Releases last, so a record handed to a handler this frame is still alive.
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled) continue;
        auto found = std::find_if(m_Touches.begin(), m_Touches.end(),
                                  [&](const auto& t) { return t->touchId == touch.fingerId; });
        if (found == m_Touches.end()) continue;
        // Taken out of the list before its release is raised, so handlers count only the fingers
        // that remain. The record becomes a spare only after they have run.
        std::unique_ptr<TouchInfo> info = std::move(*found);
        m_Touches.erase(found);
        Release(*info, now);
        KeepTouchRecord(std::move(info));
    }
    // Fingers the engine no longer reports (a scene load, a lost window) end without a release of their own.
    const auto& all = engine::Input::touches();
    // Runs backwards so that erasing an entry does not shift those still to be checked.
    for (std::size_t i = m_Touches.size(); i-- > 0;) {
        const int id = m_Touches[i]->touchId;
        if (std::any_of(all.begin(), all.end(), [id](const engine::Touch& x) { return x.fingerId == id; })) continue;
        KeepTouchRecord(std::move(m_Touches[i]));
        m_Touches.erase(m_Touches.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void InputController::UpdateMouse(float now, float dt) {
    const Vector2 mouse = engine::Input::mousePosition();
    m_Cursor.previousPosition = m_Cursor.currentPosition;
    m_Cursor.currentPosition = mouse;
    m_Cursor.delta = mouse - m_Cursor.previousPosition;
    // The widget hit test walks every canvas: only when the mouse did something.
    if (m_Cursor.delta.sqrMagnitude() > 0) {
        // For the cursor this flag is refreshed on movement and does not refer to a press.
        m_Cursor.startedOverUI = PointerOverWidget(engine::EventSystem::k_MousePointer);
        mouseMoved.Raise(m_Cursor);
    }

    // Keeps the index inside m_Buttons whatever the setting: 5 tracks three buttons, -1 none.
    const int tracked = std::clamp(trackMouseButtons, 0, k_MaxMouseButtons);
    for (int b = 0; b < tracked; ++b) {
        MouseButtonInfo& info = m_Buttons[static_cast<std::size_t>(b)];
        info.mouseButtonId = b;
        // Only a press seen here sets isDown, so a button already held when tracking begins is
        // ignored until it is pressed again.
        if (engine::Input::GetMouseButtonDown(b)) {
            StartPress(info, mouse, now, engine::EventSystem::k_MousePointer);
            info.isDown = true;
            pressed.Raise(info);
        } else if (info.isDown && engine::Input::GetMouseButton(b)) {
            Track(info, mouse, dragThresholdMouse, now, dt);
        } else if (info.isDown) {
            // As with a lifted finger, tracking a motionless release would blend in a zero and
            // halve the flick speed.
            if ((mouse - info.currentPosition).sqrMagnitude() > 0) Track(info, mouse, dragThresholdMouse, now, dt);
            info.isDown = false;
            Release(info, now);
        }
    }

    const Vector2 scroll = engine::Input::mouseScrollDelta();
    if (scroll.y != 0) {
        // Lives on the stack for this one event, so handlers must not keep a pointer to it.
        WheelInfo wheel;
        wheel.currentPosition = wheel.previousPosition = mouse;
        wheel.startedOverUI = PointerOverWidget(engine::EventSystem::k_MousePointer);
        wheel.zoomAmount = scroll.y * mouseWheelSensitivity;
        spunWheel.Raise(wheel);
    }
}

BW_COMPONENT(InputController, "InputController") {
    t.Setting("dragThresholdTouch", &InputController::dragThresholdTouch);
    t.Setting("dragThresholdMouse", &InputController::dragThresholdMouse);
    t.Setting("tapTime", &InputController::tapTime);
    t.Setting("holdTime", &InputController::holdTime);
    t.Setting("mouseWheelSensitivity", &InputController::mouseWheelSensitivity);
    t.Setting("trackMouseButtons", &InputController::trackMouseButtons);
    t.Setting("flickThreshold", &InputController::flickThreshold);
    t.Setting("schemes", &InputController::schemes);
    t.Property("activeTouchCount", &InputController::activeTouchCount);
    t.Property("activeSchemeIndex", &InputController::activeSchemeIndex);
}

}  // namespace TowerDefense::Input
