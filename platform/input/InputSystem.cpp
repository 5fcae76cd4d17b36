#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

// Before every other system: the frame's input must be final when anything reads it.
BW_WORLD_SYSTEM(InputSystem, 10);

namespace {
std::string MouseKey(int button) { return "mouse" + std::to_string(button); }
std::string TouchKey(int finger) { return "touch" + std::to_string(finger); }

std::string Channel(const InputSystem::FedEvent& e) {
    using Kind = InputSystem::FedEvent::Kind;
    switch (e.kind) {
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp:
        case Kind::TouchCancel: return TouchKey(e.id);
        case Kind::MouseDown:
        case Kind::MouseUp: return MouseKey(e.id);
        case Kind::MouseMove: return "pointer";
        case Kind::Scroll: return "scroll";
        case Kind::KeyDown:
        case Kind::KeyUp: return "key:" + e.key;
        case Kind::ReleaseAll: break;
    }
    return "*";
}
}  // namespace

InputSystem::InputSystem(World& world) : m_world(world) {}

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

    // Apply what was fed, in order; a release of something pressed in this same batch waits a frame.
    std::set<std::string> pressedNow;
    std::vector<FedEvent> later;
    for (const FedEvent& e : m_pending) {
        // Once an event of a finger, key or button waits, the later ones of the same wait too, keeping their order.
        const std::string channel = Channel(e);
        bool blocked = false;
        for (const FedEvent& w : later) {
            const std::string waiting = Channel(w);
            if (waiting == channel || waiting == "*" || channel == "*") blocked = true;
        }
        if (blocked || !Apply(e, pressedNow)) later.push_back(e);
    }
    m_pending = std::move(later);
    for (std::size_t i = 0; i < touches.size(); ++i)
        if (touches[i].phase != TouchPhase::Stationary) {
            touches[i].deltaTime = static_cast<float>(now - m_touchChanged[i]);
            m_touchChanged[i] = now;
        }
}

bool InputSystem::Apply(const FedEvent& e, std::set<std::string>& pressedNow) {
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
            pressedNow.insert(TouchKey(e.id));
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
            if (pressedNow.count(TouchKey(e.id))) return false;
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
                pressedNow.insert(MouseKey(e.id));
            }
            return true;
        }
        case Kind::MouseUp: {
            const auto b = static_cast<std::size_t>(e.id);
            if (pressedNow.count(MouseKey(e.id))) return false;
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
                pressedNow.insert("key:" + e.key);
            }
            return true;
        case Kind::KeyUp:
            if (pressedNow.count("key:" + e.key)) return false;
            if (keysHeld.erase(e.key)) keysUp.insert(e.key);
            return true;
        case Kind::ReleaseAll:
            if (!pressedNow.empty()) return false;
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
