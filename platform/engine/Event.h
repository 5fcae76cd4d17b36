#pragma once
// Code-level events: subscriber lists raised with Raise(args...).
//
// - A member function subscribed as (object, member) is removed by unsubscribing the same pair.
// - A subscriber that is an engine Object (a component, say) is held weakly: once destroyed it is skipped and
//   dropped, never called.
// - Raising without subscribers does nothing; subscribing or unsubscribing during a raise is safe: those added
//   are not called in that raise, those removed are not called after their removal.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

template <typename... Args>
class Event {
public:
    using Subscription = std::uint64_t;

    Subscription Subscribe(std::function<void(Args...)> fn) {
        auto s = std::make_shared<Subscriber>();
        s->id = ++m_nextId;
        s->fn = std::move(fn);
        m_subscribers.push_back(std::move(s));
        return m_subscribers.back()->id;
    }

    template <typename C, typename R>
    Subscription Subscribe(C* object, R (C::*member)(Args...)) {
        Unsubscribe(object, member);  // one subscription per pair
        auto s = std::make_shared<Subscriber>();
        s->id = ++m_nextId;
        s->object = object;
        s->member = KeyOf(member);
        if constexpr (std::is_base_of_v<Object, C>) {
            s->weak = true;
            s->handle = static_cast<const Object*>(object)->handle();
        }
        s->fn = [object, member](Args... args) { (object->*member)(args...); };
        m_subscribers.push_back(std::move(s));
        return m_subscribers.back()->id;
    }

    template <typename C, typename R>
    void Unsubscribe(C* object, R (C::*member)(Args...)) {
        auto key = KeyOf(member);
        RemoveIf([&](const Subscriber& s) { return s.object == object && s.member == key; });
    }
    void Unsubscribe(Subscription id) {
        RemoveIf([&](const Subscriber& s) { return s.id == id; });
    }
    void Clear() {
        RemoveIf([](const Subscriber&) { return true; });
    }

    bool HasSubscribers() const {
        for (const auto& s : m_subscribers)
            if (!s->removed && (!s->weak || ObjectTable::Get(s->handle))) return true;
        return false;
    }

    void Raise(Args... args) {
        // Visit the subscribers present when the raise began; removals only mark, and the outermost raise
        // compacts the list, so a raise allocates nothing.
        const std::size_t count = m_subscribers.size();
        ++m_raising;
        for (std::size_t i = 0; i < count && i < m_subscribers.size(); ++i) {
            Subscriber* s = m_subscribers[i].get();
            if (s->removed) continue;
            if (s->weak && !ObjectTable::Get(s->handle)) {
                s->removed = true;
                m_dirty = true;
                continue;
            }
            // Keep the subscriber alive even if a handler clears the event.
            std::shared_ptr<Subscriber> keep = m_subscribers[i];
            keep->fn(args...);
        }
        if (--m_raising == 0 && m_dirty) {
            m_dirty = false;
            std::erase_if(m_subscribers, [](const std::shared_ptr<Subscriber>& s) { return s->removed; });
        }
    }
    void operator()(Args... args) { Raise(args...); }

private:
    using MemberKey = std::array<unsigned char, 32>;
    struct Subscriber {
        Subscription id = 0;
        const void* object = nullptr;
        MemberKey member{};
        bool weak = false;
        ObjectHandle handle;
        bool removed = false;
        std::function<void(Args...)> fn;
    };

    template <typename M>
    static MemberKey KeyOf(M member) {
        static_assert(sizeof(M) <= sizeof(MemberKey));
        MemberKey key{};
        std::memcpy(key.data(), &member, sizeof(M));
        return key;
    }

    template <typename P>
    void RemoveIf(P predicate) {
        for (auto& s : m_subscribers)
            if (!s->removed && predicate(*s)) {
                s->removed = true;
                m_dirty = true;
            }
        if (m_raising == 0 && m_dirty) {
            m_dirty = false;
            std::erase_if(m_subscribers, [](const std::shared_ptr<Subscriber>& s) { return s->removed; });
        }
    }

    std::vector<std::shared_ptr<Subscriber>> m_subscribers;
    Subscription m_nextId = 0;
    int m_raising = 0;
    bool m_dirty = false;
};

}  // namespace engine
