#pragma once
// The live components of a world listed by queried type, so that asking for every component of a type visits
// only those components (no scan of the whole world with dynamic_cast).
//
// A type gets its list the first time it is asked for (one pass over the registered components); from then on
// every registration and unregistration keeps it current. Lists hold components in registration order,
// including those on inactive objects (callers filter by activity, which changes far more often than
// membership). Whether a component belongs to a list is its class's cast table (Component.h), decided once per
// concrete class and type, so adding a component costs a table read per list. Unregistered components leave a
// null entry until Compact.
// Main thread only; no hook runs inside.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class ComponentIndex {
public:
    // The list number of a queried type T (the same in every world): its cast-table column.
    template <typename T>
    static std::size_t SlotOf() {
        return detail::CastTable::SlotOf<T>();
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
    struct ListState {
        bool built = false;
        bool holes = false;
        std::vector<Component*> items;
        std::vector<std::uint64_t> serials;  // registration serial of each entry, ascending (kept for nulls too)
    };

    static bool Belongs(std::size_t slot, const Component& component);

    std::vector<ListState> m_lists;  // by slot
    std::vector<std::size_t> m_built;  // the slots asked for so far, whose lists are kept
    std::uint64_t m_nextSerial = 1;
    bool m_holes = false;
};

}  // namespace engine
