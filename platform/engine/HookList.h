#pragma once
// The components one per-frame hook (fixed update, update or late update) goes to now, in registration order:
// only those started and switched on (enabled, on an active object), so a frame never looks at a pooled or
// disabled component.
//
// Entries are kept by registration serial in a sorted main list. A component switched off leaves a hole that
// the same component fills again if it comes back before the next Settle; one that joins behind the last entry
// is appended; any other joins a small sorted side list. Settle merges the side list in and drops the holes
// (the world calls it at the end of every frame). Walk visits both lists merged, in serial order, and stays
// valid whatever its calls change: it goes on after the serial it called last, so a component switched on
// further along is still visited and one switched off before its turn is not. Main thread only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class HookList {
public:
    // `serial` orders the component among the others (its registration serial); adding a present one changes nothing.
    void Add(Component& component, std::uint64_t serial);
    // Takes the component of `serial` out; nothing happens when it is not in the list.
    void Remove(std::uint64_t serial);
    // Merges the side list in and drops holes.
    void Settle();
    // A component whose type has this hook was registered with the world, or left it. The lists keep room for
    // every registered one, so listing, unlisting and settling allocate nothing in a frame that makes no
    // component (a pooled copy switched on, a component switched off or destroyed).
    void Registered();
    void Unregistered() { --m_registered; }

    // Calls call(Component&) for each entry with a serial below `limit` (the components registered after the walk
    // began are left to the next walk), in serial order.
    template <typename Call>
    void Walk(std::uint64_t limit, Call&& call) {
        std::size_t i = 0;
        std::size_t j = 0;
        std::uint32_t layout = m_layout;
        for (;;) {
            Entry e;
            if (i < m_main.size() && (j >= m_side.size() || m_main[i].serial < m_side[j].serial)) {
                // A call's first read of its component would wait for memory: ask for the component some
                // places on now, so that it has arrived by its turn.
                if (i + k_prefetchAhead < m_main.size()) Prefetch(m_main[i + k_prefetchAhead].component);
                e = m_main[i++];
            } else if (j < m_side.size()) e = m_side[j++];
            else return;
            if (e.serial >= limit) return;
            if (!e.component) continue;
            call(*e.component);
            if (layout != m_layout) {
                // Entries moved (a side insertion or a Settle): find the place after this one again.
                layout = m_layout;
                i = UpperBound(m_main, e.serial);
                j = UpperBound(m_side, e.serial);
            }
        }
    }

    // The components in the list, holes not counted.
    std::size_t size() const;
    // Entries read by a walk: the components plus the holes not settled yet.
    std::size_t entries() const { return m_main.size() + m_side.size(); }

private:
    // How many entries ahead of the call a walk asks for a component's memory: enough calls to cover a read
    // from main memory.
    static constexpr std::size_t k_prefetchAhead = 16;
    static void Prefetch(const void* address) {
#if defined(__GNUC__)
        if (address) __builtin_prefetch(address);
#else
        (void)address;
#endif
    }
    struct Entry {
        std::uint64_t serial = 0;
        Component* component = nullptr;  // nullptr: a hole
    };
    static std::size_t LowerBound(const std::vector<Entry>& list, std::uint64_t serial) {
        return static_cast<std::size_t>(
            std::lower_bound(list.begin(), list.end(), serial, [](const Entry& e, std::uint64_t s) { return e.serial < s; }) -
            list.begin());
    }
    static std::size_t UpperBound(const std::vector<Entry>& list, std::uint64_t serial) {
        return static_cast<std::size_t>(
            std::upper_bound(list.begin(), list.end(), serial, [](std::uint64_t s, const Entry& e) { return s < e.serial; }) -
            list.begin());
    }

    std::vector<Entry> m_main;
    std::vector<Entry> m_side;
    std::vector<Entry> m_merged;  // Settle's output, traded with m_main so neither list starts from nothing
    std::uint32_t m_layout = 0;   // moves on whenever entries change places
    std::size_t m_registered = 0; // components registered with this hook, listed or not
    bool m_holes = false;
};

}  // namespace engine
