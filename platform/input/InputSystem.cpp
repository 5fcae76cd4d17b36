#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

// Before every other system: the frame's input must be final when anything reads it.
BW_WORLD_SYSTEM(InputSystem, 10);

namespace {
// What a fed event is about: a finger, a mouse button, the pointer, the wheel, a key, or everything (release all).
// Events on one channel keep their order when one of them has to wait a frame.
enum class InputChannel { Touch, Mouse, Pointer, Scroll, Key, All };

InputChannel ChannelOf(const InputSystem::FedEvent& e) {
    using Kind = InputSystem::FedEvent::Kind;
    switch (e.kind) {
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp:
        case Kind::TouchCancel: return InputChannel::Touch;
        case Kind::MouseDown:
        case Kind::MouseUp: return InputChannel::Mouse;
        case Kind::MouseMove: return InputChannel::Pointer;
        case Kind::Scroll: return InputChannel::Scroll;
        case Kind::KeyDown:
        case Kind::KeyUp: return InputChannel::Key;
        case Kind::ReleaseAll: break;
    }
    return InputChannel::All;
}

bool SameChannel(const InputSystem::FedEvent& a, const InputSystem::FedEvent& b) {
    const InputChannel ca = ChannelOf(a), cb = ChannelOf(b);
    if (ca == InputChannel::All || cb == InputChannel::All) return true;
    if (ca != cb) return false;
    if (ca == InputChannel::Touch || ca == InputChannel::Mouse) return a.id == b.id;
    if (ca == InputChannel::Key) return a.key == b.key;
    return true;
}
}  // namespace

InputSystem::InputSystem(World& world) : m_world(world) {
    // Room for a hand's touches and a busy frame's input from the start: the first touch of a run (which a
    // player makes in the middle of play) allocates nothing.
    touches.reserve(k_ReservedTouches);
    m_touchChanged.reserve(k_ReservedTouches);
    m_pending.reserve(4 * k_ReservedTouches);
    m_later.reserve(4 * k_ReservedTouches);
    m_pressedNow.reserve(4 * k_ReservedTouches);
}

InputSystem& InputSystem::Current() {
    InputSystem* system = World::Current().System<InputSystem>();
    if (!system) throw EngineError("The world has no input system");
    return *system;
}

void InputSystem::Feed(FedEvent event) { m_pending.push_back(std::move(event)); }

bool InputSystem::IsFingerBusy(int fingerId) const {
    for (const Touch& t : touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
    for (const FedEvent& e : m_pending)
        if (e.kind == FedEvent::Kind::TouchDown && e.id == fingerId) return true;
    return false;
}

void InputSystem::BeforeFrame() {
    const double now = m_world.time().unscaledTime;
    // Last frame's transitions: lifted fingers go, the rest are stationary until they move; edges clear.
    for (std::size_t i = touches.size(); i-- > 0;) {
        if (touches[i].phase == TouchPhase::Ended || touches[i].phase == TouchPhase::Canceled) {
            touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
            m_touchChanged.erase(m_touchChanged.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            touches[i].phase = TouchPhase::Stationary;
            touches[i].deltaPosition = {0, 0};
        }
    }
    mouseDown = {};
    mouseUp = {};
    mouseScrollDelta = {0, 0};
    keysDown.clear();
    keysUp.clear();

    // Apply what was fed, in order; a release of something pressed in this same batch waits a frame. The
    // scratch lists keep their room from frame to frame.
    m_pressedNow.clear();
    m_later.clear();
    for (FedEvent& e : m_pending) {
        // Once an event of a finger, key or button waits, the later ones of the same wait too, keeping their order.
        const bool blocked =
            std::any_of(m_later.begin(), m_later.end(), [&e](const FedEvent& w) { return SameChannel(w, e); });
        if (blocked || !Apply(e)) m_later.push_back(std::move(e));
    }
    m_pressedNow.clear();
    m_pending.swap(m_later);
    m_later.clear();
    for (std::size_t i = 0; i < touches.size(); ++i)
        if (touches[i].phase != TouchPhase::Stationary) {
            touches[i].deltaTime = static_cast<float>(now - m_touchChanged[i]);
            m_touchChanged[i] = now;
        }
}

bool InputSystem::PressedNow(const FedEvent& release) const {
    return std::any_of(m_pressedNow.begin(), m_pressedNow.end(),
                       [&release](const FedEvent* press) { return SameChannel(*press, release); });
}

bool InputSystem::Apply(const FedEvent& e) {
    using Kind = FedEvent::Kind;
    auto findTouch = [&](int id) -> Touch* {
        for (Touch& t : touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    switch (e.kind) {
        case Kind::TouchDown: {
            Touch* t = findTouch(e.id);
            if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
                // Already down: treat as a move.
                t->deltaPosition = t->deltaPosition + (e.position - t->position);
                t->position = e.position;
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                return true;
            }
            if (t) return false;  // lifted this frame: goes down again next frame
            Touch fresh;
            fresh.fingerId = e.id;
            fresh.phase = TouchPhase::Began;
            fresh.position = fresh.rawPosition = e.position;
            touches.push_back(fresh);
            m_touchChanged.push_back(m_world.time().unscaledTime);
            m_pressedNow.push_back(&e);
            return true;
        }
        case Kind::TouchMove: {
            Touch* t = findTouch(e.id);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;  // stray
            if (!(t->position == e.position)) {
                t->deltaPosition = t->deltaPosition + (e.position - t->position);
                t->position = e.position;
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            }
            return true;
        }
        case Kind::TouchUp:
        case Kind::TouchCancel: {
            Touch* t = findTouch(e.id);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;  // stray
            if (PressedNow(e)) return false;
            if (e.hasPosition && !(t->position == e.position)) {
                t->deltaPosition = t->deltaPosition + (e.position - t->position);
                t->position = e.position;
            }
            t->phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
        case Kind::MouseMove: mousePosition = e.position; return true;
        case Kind::MouseDown: {
            const auto b = static_cast<std::size_t>(e.id);
            if (mouseUp[b]) return false;  // released this frame: press again next frame
            if (e.hasPosition) mousePosition = e.position;
            if (!mouseHeld[b]) {
                mouseHeld[b] = mouseDown[b] = true;
                m_pressedNow.push_back(&e);
            }
            return true;
        }
        case Kind::MouseUp: {
            const auto b = static_cast<std::size_t>(e.id);
            if (PressedNow(e)) return false;
            if (e.hasPosition) mousePosition = e.position;
            if (mouseHeld[b]) {
                mouseHeld[b] = false;
                mouseUp[b] = true;
            }
            return true;
        }
        case Kind::Scroll: mouseScrollDelta = mouseScrollDelta + e.position; return true;
        case Kind::KeyDown:
            if (keysUp.count(e.key)) return false;
            if (keysHeld.insert(e.key).second) {
                keysDown.insert(e.key);
                m_pressedNow.push_back(&e);
            }
            return true;
        case Kind::KeyUp:
            if (PressedNow(e)) return false;
            if (keysHeld.erase(e.key)) keysUp.insert(e.key);
            return true;
        case Kind::ReleaseAll:
            if (!m_pressedNow.empty()) return false;
            for (Touch& t : touches)
                if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
            for (std::size_t b = 0; b < 3; ++b)
                if (mouseHeld[b]) {
                    mouseHeld[b] = false;
                    mouseUp[b] = true;
                }
            for (const auto& k : keysHeld) keysUp.insert(k);
            keysHeld.clear();
            return true;
    }
    return true;
}

}  // namespace engine
