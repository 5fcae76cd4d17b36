#pragma once
// The pointer records the input controller hands to input schemes: one touch, one mouse button, the mouse cursor,
// a pinch of two fingers and a wheel spin. Positions are screen pixels (origin lower-left, y up).
#include "platform/math/Geometry.h"

namespace TowerDefense::Input {

// A pointer and where it is now.
struct PointerInfo {
    virtual ~PointerInfo() = default;
    engine::Vector2 currentPosition;
    engine::Vector2 previousPosition;
    engine::Vector2 delta;  // currentPosition - previousPosition, this frame
    bool startedOverUI = false;
};

// A pressed pointer (a finger or a mouse button) from its press to its release.
struct PointerActionInfo : PointerInfo {
    engine::Vector2 startPosition;
    // Pixels per second over the last frames; zeroed at release unless it is fast enough to be a flick.
    engine::Vector2 flickVelocity;
    float totalMovement = 0;  // pixels travelled since the press
    float startTime = 0;      // unscaled seconds
    bool isDrag = false;      // moved beyond the drag threshold
    bool isHold = false;      // held still beyond the hold time (and not dragged since)
    bool wasHold = false;     // was a hold at some point
};

struct TouchInfo : PointerActionInfo {
    int touchId = 0;
};

struct MouseButtonInfo : PointerActionInfo {
    bool isDown = false;
    int mouseButtonId = 0;  // 0 left, 1 right, 2 middle
};

// The mouse cursor, pressed or not.
struct MouseCursorInfo : PointerInfo {};

// Two fingers on the screen, at least one of them moving.
struct PinchInfo {
    TouchInfo* touch1 = nullptr;
    TouchInfo* touch2 = nullptr;
    // Change of the distance between the fingers this frame, in pixels (positive: spreading).
    float DistanceDelta() const;
    engine::Vector2 Centre() const;
};

// A spin of the mouse wheel at the cursor.
struct WheelInfo : PointerInfo {
    float zoomAmount = 0;  // wheel notches times the controller's sensitivity; positive: away from the player
};

}  // namespace TowerDefense::Input
