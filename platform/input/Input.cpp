/*
 * Static access to the current world's input, for both reading and feeding. The read methods look
 * straight into the state InputSystem holds for this frame. The feed methods change none of that
 * state: they check buttons and key names, pack the call into a FedEvent and queue it, and
 * InputSystem::BeforeFrame applies the queue in order. A value fed now is therefore not visible to
 * a read until that has run. Both sides go through InputSystem::Current(), which throws when the
 * world has no input system.
 */
#include "platform/input/Input.h"

#include <set>

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"

namespace engine {

namespace {

// Built once, on the first call, then shared: 16 named keys, 26 letters, 10 digits and F1 to F12,
// 64 in all. Letters are lower case only, so "A" is unknown.
const std::set<std::string>& KnownKeys() {
    static const std::set<std::string> keys = [] {
        std::set<std::string> k = {"Escape",    "Space",      "Return",     "Tab",         "Backspace",
                                   "Delete",    "UpArrow",    "DownArrow",  "LeftArrow",   "RightArrow",
                                   "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
                                   "RightAlt"};
        for (char c = 'a'; c <= 'z'; ++c) k.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) k.insert(std::string(1, c));
        for (int f = 1; f <= 12; ++f) k.insert("F" + std::to_string(f));
        return k;
    }();
    return keys;
}

using Kind = InputSystem::FedEvent::Kind;

// With hasPosition false the position is only a filler, and a touch or button event leaves the
// last position as it was instead of jumping to (0, 0).
void FeedEvent(Kind kind, int id, Vector2 position, bool hasPosition, std::string key = {}) {
    InputSystem::FedEvent e;
    e.kind = kind;
    e.id = id;
    e.position = position;
    e.hasPosition = hasPosition;
    e.key = std::move(key);
    InputSystem::Current().Feed(std::move(e));
}

// InputSystem::Apply uses the id as an array index without checking it, so a bad button must be
// stopped before it is queued.
void CheckButton(int button) {
    if (button < 0 || button > 2) throw EngineError(Str("Invalid mouse button ", button, " (0 left, 1 right, 2 middle)"));
}

void CheckKey(const std::string& key) {
    if (!Input::IsKnownKey(key)) throw EngineError(Str("Input Key named: ", key, " is unknown"));
}

// Reading is lenient where feeding is strict: button 3 or -1 is simply not pressed.
bool MouseButtonIn(const std::array<bool, 3>& state, int button) {
    return button >= 0 && button < 3 && state[static_cast<std::size_t>(button)];
}

}  // namespace

int Input::touchCount() { return static_cast<int>(InputSystem::Current().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = InputSystem::Current().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw EngineError(Str("Index out of bounds: touch ", index, " of ", t.size()));
    return t[static_cast<std::size_t>(index)];
}

// Refers to the live list, which BeforeFrame erases from and appends to. Across frames, follow a
// finger by its fingerId, since its index shifts when an earlier touch goes.
const std::vector<Touch>& Input::touches() { return InputSystem::Current().touches; }

Vector2 Input::mousePosition() { return InputSystem::Current().mousePosition; }
Vector2 Input::mouseScrollDelta() { return InputSystem::Current().mouseScrollDelta; }
bool Input::GetMouseButtonDown(int button) { return MouseButtonIn(InputSystem::Current().mouseDown, button); }
bool Input::GetMouseButton(int button) { return MouseButtonIn(InputSystem::Current().mouseHeld, button); }
bool Input::GetMouseButtonUp(int button) { return MouseButtonIn(InputSystem::Current().mouseUp, button); }

namespace {
// The transparent std::less<> lets find compare a string_view directly, without building a
// std::string for each query.
bool InputKeyIn(const std::set<std::string, std::less<>>& keys, std::string_view key) {
    return !keys.empty() && keys.find(key) != keys.end();
}
}  // namespace

bool Input::GetKeyDown(std::string_view key) { return InputKeyIn(InputSystem::Current().keysDown, key); }
bool Input::GetKey(std::string_view key) { return InputKeyIn(InputSystem::Current().keysHeld, key); }
bool Input::GetKeyUp(std::string_view key) { return InputKeyIn(InputSystem::Current().keysUp, key); }

// Touches do not count here, nor in anyKeyDown.
bool Input::anyKey() {
    const InputSystem& s = InputSystem::Current();
    return !s.keysHeld.empty() || s.mouseHeld[0] || s.mouseHeld[1] || s.mouseHeld[2];
}

bool Input::anyKeyDown() {
    const InputSystem& s = InputSystem::Current();
    return !s.keysDown.empty() || s.mouseDown[0] || s.mouseDown[1] || s.mouseDown[2];
}

void Input::FeedTouchDown(int fingerId, Vector2 position) { FeedEvent(Kind::TouchDown, fingerId, position, true); }
void Input::FeedTouchMove(int fingerId, Vector2 position) { FeedEvent(Kind::TouchMove, fingerId, position, true); }
void Input::FeedTouchUp(int fingerId, Vector2 position) { FeedEvent(Kind::TouchUp, fingerId, position, true); }
void Input::FeedTouchUp(int fingerId) { FeedEvent(Kind::TouchUp, fingerId, {}, false); }
void Input::FeedTouchCancel(int fingerId) { FeedEvent(Kind::TouchCancel, fingerId, {}, false); }
void Input::FeedMouseMove(Vector2 position) { FeedEvent(Kind::MouseMove, 0, position, true); }
void Input::FeedMouseDown(int button, Vector2 position) {
    CheckButton(button);
    FeedEvent(Kind::MouseDown, button, position, true);
}
void Input::FeedMouseDown(int button) {
    CheckButton(button);
    FeedEvent(Kind::MouseDown, button, {}, false);
}
void Input::FeedMouseUp(int button, Vector2 position) {
    CheckButton(button);
    FeedEvent(Kind::MouseUp, button, position, true);
}
void Input::FeedMouseUp(int button) {
    CheckButton(button);
    FeedEvent(Kind::MouseUp, button, {}, false);
}
// The wheel delta travels in the event's position field; several scrolls applied in one frame add
// up.
void Input::FeedMouseScroll(Vector2 delta) { FeedEvent(Kind::Scroll, 0, delta, true); }
void Input::FeedKeyDown(const std::string& key) {
    CheckKey(key);
    FeedEvent(Kind::KeyDown, 0, {}, false, key);
}
void Input::FeedKeyUp(const std::string& key) {
    CheckKey(key);
    FeedEvent(Kind::KeyUp, 0, {}, false, key);
}
// If a press was applied earlier in the same batch, the release waits a frame, and everything fed
// after it waits too.
void Input::FeedReleaseAll() { FeedEvent(Kind::ReleaseAll, 0, {}, false); }

bool Input::IsKnownKey(const std::string& key) { return KnownKeys().count(key) > 0; }

// Reserves nothing: two calls in a row give the same id until a touch down is fed. With fingers 0
// and 2 busy the result is 1.
int Input::FreeFingerId() {
    const InputSystem& s = InputSystem::Current();
    int id = 0;
    while (s.IsFingerBusy(id)) ++id;
    return id;
}

}  // namespace engine
