#pragma once
// A shared event asset that passes a text to every listener registered with it (a coin balance, say).
#include <functional>
#include <string>

#include "platform/engine/Engine.h"

namespace creature {

class TextEvent : public engine::DataAsset {
public:
    using Listener = engine::Event<const std::string&>::Subscription;

    Listener AddListener(std::function<void(const std::string&)> listener) {
        return m_event.Subscribe(std::move(listener));
    }
    template <typename C, typename R>
    Listener AddListener(C* object, R (C::*member)(const std::string&)) {
        return m_event.Subscribe(object, member);
    }
    void RemoveListener(Listener id) { m_event.Unsubscribe(id); }
    template <typename C, typename R>
    void RemoveListener(C* object, R (C::*member)(const std::string&)) {
        m_event.Unsubscribe(object, member);
    }

    void Raise(const std::string& text);
    // The text of the last raise ("" before the first), for late listeners and inspection.
    const std::string& lastText() const { return m_last; }

private:
    engine::Event<const std::string&> m_event;
    std::string m_last;
};

}  // namespace creature
