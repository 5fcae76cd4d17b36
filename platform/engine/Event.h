#pragma once
// Code-level events: subscriber lists raised with Raise(args...).
//
// - A member function subscribed as (object, member) is removed by unsubscribing the same pair.
// - A subscriber that is an engine Object (a component, say) is held weakly: once destroyed it is skipped and
//   dropped, never called.
// - Raising without subscribers does nothing; subscribing or unsubscribing during a raise is safe: those added
//   are not called in that raise, those removed are not called after their removal.
// - Subscribers are called in the order they subscribed (a pair subscribed again goes last).
// - Subscribers are kept by value in storage the event keeps: a member subscription holds no std::function, and
//   once the event has held as many subscribers as now, subscribing and raising allocate nothing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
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

    Event() = default;
    // A copy has the same subscribers (and the same state, as a copy of every member would).
    Event(const Event& other)
        : m_subscribers(other.m_subscribers),
          m_added(other.m_added ? std::make_unique<std::deque<Subscriber>>(*other.m_added) : nullptr),
          m_nextId(other.m_nextId),
          m_raising(other.m_raising),
          m_dirty(other.m_dirty) {}
    Event& operator=(const Event& other) {
        if (this != &other) *this = Event(other);
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    Subscription Subscribe(std::function<void(Args...)> fn) {
        Subscriber s;
        s.fn = std::move(fn);
        return Add(std::move(s));
    }

    template <typename C, typename R>
    Subscription Subscribe(C* object, R (C::*member)(Args...)) {
        Unsubscribe(object, member);  // one subscription per pair
        Subscriber s;
        s.object = object;
        s.member = KeyOf(member);
        s.call = &CallMember<C, R>;
        if constexpr (std::is_base_of_v<Object, C>) {
            s.weak = true;
            s.handle = static_cast<const Object*>(object)->handle();
        }
        return Add(std::move(s));
    }

    template <typename C, typename R>
    void Unsubscribe(C* object, R (C::*member)(Args...)) {
        const MemberKey key = KeyOf(member);
        const void* target = object;
        RemoveIf([&](const Subscriber& s) { return s.call && s.object == target && s.member == key; });
    }
    void Unsubscribe(Subscription id) {
        RemoveIf([&](const Subscriber& s) { return s.id == id; });
    }
    void Clear() {
        RemoveIf([](const Subscriber&) { return true; });
    }

    // Keeps room for `count` subscribers, so that the first ones subscribe without allocating: for an event that
    // others join and leave as play goes on, reserved when its owner is made.
    void Reserve(std::size_t count) { m_subscribers.reserve(count); }

    bool HasSubscribers() const {
        auto live = [](const Subscriber& s) { return !s.removed && (!s.weak || ObjectTable::Get(s.handle)); };
        return std::any_of(m_subscribers.begin(), m_subscribers.end(), live) ||
               (m_added && std::any_of(m_added->begin(), m_added->end(), live));
    }

    void Raise(Args... args) {
        // Visit the subscribers present when the raise began, in order: the list, then those added during an
        // outer raise (a raise from inside a handler sees them). While any raise runs the list neither grows nor
        // shrinks (additions wait aside in storage that never moves, removals only mark), so the entry being
        // called stays put; the outermost raise settles the changes.
        const std::size_t count = m_subscribers.size();
        const std::size_t added = m_added ? m_added->size() : 0;
        ++m_raising;
        for (std::size_t i = 0; i < count; ++i) Call(m_subscribers[i], args...);
        for (std::size_t i = 0; i < added; ++i) Call((*m_added)[i], args...);
        if (--m_raising == 0) Settle();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    using MemberKey = std::array<unsigned char, 32>;
    struct Subscriber {
        Subscription id = 0;
        const void* object = nullptr;  // a member subscription's object
        MemberKey member{};            // and its member function
        void (*call)(const Subscriber&, Args...) = nullptr;
        bool weak = false;
        bool removed = false;
        ObjectHandle handle;
        std::function<void(Args...)> fn;  // any other subscription
    };

    template <typename M>
    static MemberKey KeyOf(M member) {
        static_assert(sizeof(M) <= sizeof(MemberKey));
        MemberKey key{};
        std::memcpy(key.data(), &member, sizeof(M));
        return key;
    }

    template <typename C, typename R>
    static void CallMember(const Subscriber& s, Args... args) {
        R (C::*member)(Args...);
        std::memcpy(&member, s.member.data(), sizeof member);
        (static_cast<C*>(const_cast<void*>(s.object))->*member)(args...);
    }

    void Call(Subscriber& s, Args... args) {
        if (s.removed) return;
        if (s.weak && !ObjectTable::Get(s.handle)) {
            s.removed = true;
            m_dirty = true;
            return;
        }
        if (s.call) s.call(s, args...);
        else s.fn(args...);
    }

    Subscription Add(Subscriber&& s) {
        s.id = ++m_nextId;
        const Subscription id = s.id;
        if (m_raising) {
            if (!m_added) m_added = std::make_unique<std::deque<Subscriber>>();
            m_added->push_back(std::move(s));
        } else {
            m_subscribers.push_back(std::move(s));
        }
        return id;
    }

    template <typename P>
    void RemoveIf(P predicate) {
        auto mark = [&](Subscriber& s) {
            if (!s.removed && predicate(s)) {
                s.removed = true;
                m_dirty = true;
            }
        };
        std::for_each(m_subscribers.begin(), m_subscribers.end(), mark);
        if (m_added) std::for_each(m_added->begin(), m_added->end(), mark);
        if (m_raising == 0) Settle();
    }

    // Drops the removed subscribers and appends those added during raises, keeping the order and the storage.
    void Settle() {
        if (m_dirty) {
            m_dirty = false;
            std::erase_if(m_subscribers, [](const Subscriber& s) { return s.removed; });
        }
        if (!m_added) return;
        for (Subscriber& s : *m_added)
            if (!s.removed) m_subscribers.push_back(std::move(s));
        m_added->clear();
    }

    std::vector<Subscriber> m_subscribers;
    // Subscribed during a raise, joining when it ends: a deque, whose entries never move (the one being called
    // stays put while a handler adds more), made the first time a raise adds one (a deque allocates as soon as
    // it exists, and most events never see such an addition).
    std::unique_ptr<std::deque<Subscriber>> m_added;
    Subscription m_nextId = 0;
    int m_raising = 0;
    bool m_dirty = false;
};

}  // namespace engine
