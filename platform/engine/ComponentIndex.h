#pragma once
// The live components of a world listed by queried type, so that asking for every component of a type visits
// only those components (no scan of the whole world with dynamic_cast).
//
// A type gets its list the first time it is asked for (one pass over the registered components); from then on
// every registration and unregistration keeps it current. Lists hold components in registration order,
// including those on inactive objects (callers filter by activity, which changes far more often than
// membership). Whether a component belongs to a list is decided once per concrete class and list, so adding a
// component costs a few integer tests per list. Unregistered components leave a null entry until Compact.
// Main thread only; no hook runs inside.
#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class ComponentIndex {
public:
    using Match = bool (*)(const Component&);

    // The list number of a queried type T (the same in every world).
    template <typename T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NewSlot([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        return slot;
    }

    // The list of `slot`, built from `registered` (the world's components in registration order, nulls skipped)
    // the first time. Entries may be null (unregistered since the last Compact). Index it by position: the list
    // may grow while a caller walks it, and never shrinks outside Compact.
    const std::vector<Component*>& List(std::size_t slot, const std::vector<Component*>& registered);

    // Called by the world as a component joins or leaves the frame loop.
    void Add(Component& component);
    void Remove(Component& component);
    // Drops the null entries (end of frame).
    void Compact();
    // The serial the next registered component gets: every component registered so far has a lower one.
    std::uint64_t NextSerial() const { return m_nextSerial; }

private:
    struct TypeLists {
        std::vector<signed char> member;  // per slot: 1 in the list, 0 not, -1 not decided yet
    };
    struct ListState {
        bool built = false;
        bool holes = false;
        std::vector<Component*> items;
        std::vector<std::uint64_t> serials;  // registration serial of each entry, ascending (kept for nulls too)
    };

    static std::size_t NewSlot(Match match);
    static std::vector<Match>& Matches();
    TypeLists& ListsOf(const Component& component);
    bool Belongs(TypeLists& lists, std::size_t slot, const Component& component);

    std::vector<ListState> m_lists;
    std::unordered_map<std::type_index, TypeLists> m_types;
    std::uint64_t m_nextSerial = 1;
    bool m_holes = false;
};

}  // namespace engine
