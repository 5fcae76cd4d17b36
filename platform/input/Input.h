#pragma once
// One frame's input: touches, the mouse and keys, read by game code through the static Input facade, and the
// feed through which the front-end (or the headless input script) reports what the player did.
//
// Fed events take effect at the start of the next frame (InputSystem::BeforeFrame), so a frame sees one
// consistent state:
// - a finger put down is `Began` in its first frame, then `Moved` in frames where it moved and `Stationary` in
//   frames where it did not, `Ended` (or `Canceled`) in the frame it is lifted, and gone the frame after;
// - a key or mouse button is "down" in the frame it is pressed, held while pressed, "up" in the frame released.
// A press and a release of the same finger, key or button fed before one frame are spread over two frames, so
// no press is ever lost. Positions are screen pixels, origin lower-left, y up.
//
// Key names: "a".."z", "0".."9", "Escape", "Space", "Return", "Tab", "Backspace", "Delete", "UpArrow",
// "DownArrow", "LeftArrow", "RightArrow", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
// "RightAlt", "F1".."F12". Mouse buttons: 0 left, 1 right, 2 middle.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Geometry.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 rawPosition;    // where the finger went down
    Vector2 deltaPosition;  // since the previous frame
    float deltaTime = 0;    // unscaled seconds since the touch last changed
    int tapCount = 1;
};

class Input {
public:
    // ---- Reading (game code) -------------------------------------------------------------------------------
    static int touchCount();
    // Throws EngineError when index is not in [0, touchCount).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);

    // Unknown or empty names read as not pressed.
    static bool GetKeyDown(std::string_view key);
    static bool GetKey(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // ---- Feeding (front-end, input script) -----------------------------------------------------------------
    // Unknown key names and mouse buttons outside 0..2 throw EngineError.
    static void FeedTouchDown(int fingerId, Vector2 position);
    static void FeedTouchMove(int fingerId, Vector2 position);
    static void FeedTouchUp(int fingerId, Vector2 position);
    static void FeedTouchUp(int fingerId);  // where it last was
    static void FeedTouchCancel(int fingerId);
    static void FeedMouseMove(Vector2 position);
    static void FeedMouseDown(int button, Vector2 position);
    static void FeedMouseDown(int button);
    static void FeedMouseUp(int button, Vector2 position);
    static void FeedMouseUp(int button);
    static void FeedMouseScroll(Vector2 delta);
    static void FeedKeyDown(const std::string& key);
    static void FeedKeyUp(const std::string& key);
    // Releases everything held (window lost focus); takes effect next frame like any feed.
    static void FeedReleaseAll();

    static bool IsKnownKey(const std::string& key);
    // The lowest finger id neither down now nor fed for the next frame.
    static int FreeFingerId();
};

}  // namespace engine
