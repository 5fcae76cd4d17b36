/*
 * Keeps two parallel vectors for each queried slot, the components and their registration serials.
 * List fills a slot's pair on the first request; from then on Add appends to the built lists and
 * Remove finds its entry by serial and nulls it. Positions therefore hold still until Compact
 * squeezes both vectors together. Add has to run before Remove, because it hands out the serial
 * Remove searches by.
 */
#include "platform/engine/ComponentIndex.h"

#include <algorithm>

namespace engine {

bool ComponentIndex::Belongs(std::size_t slot, const Component& component) {
    if (component.m_casts) return component.m_casts->Is(slot, component);
    // Not made by AddComponent: decide by the slot's own test, without a table to keep it in.
    detail::CastTable table;
    return table.Is(slot, component);
}

const std::vector<Component*>& ComponentIndex::List(std::size_t slot, const std::vector<Component*>& registered) {
    if (m_lists.size() <= slot) m_lists.resize(slot + 1);
    ListState& list = m_lists[slot];
    if (!list.built) {
        list.built = true;
        m_built.push_back(slot);
        for (Component* c : registered)
            if (c && Belongs(slot, *c)) {
                list.items.push_back(c);
                list.serials.push_back(c->m_indexSerial);
            }
    }
    return list.items;
}

void ComponentIndex::Add(Component& component) {
    component.m_indexSerial = m_nextSerial++;
    for (std::size_t slot : m_built) {
        ListState& list = m_lists[slot];
        if (Belongs(slot, component)) {
            list.items.push_back(&component);
            list.serials.push_back(component.m_indexSerial);
        }
    }
}

void ComponentIndex::Remove(Component& component) {
    // Serials start at 1, so 0 means Add never ran for this component and no removal is needed.
    if (component.m_indexSerial == 0) return;
    for (std::size_t slot : m_built) {
        ListState& list = m_lists[slot];
        if (!Belongs(slot, component)) continue;
        // Serials ascend in every list (appends happen in registration order), so the entry is found by halving.
        auto it = std::lower_bound(list.serials.begin(), list.serials.end(), component.m_indexSerial);
        // With serials 3, 7, 9, removing 7 nulls items[1] but leaves the serial, so later searches
        // still see an ascending list. An entry already compacted away finds no equal serial and
        // is skipped.
        if (it == list.serials.end() || *it != component.m_indexSerial) continue;
        list.items[static_cast<std::size_t>(it - list.serials.begin())] = nullptr;
        list.holes = m_holes = true;
    }
}

void ComponentIndex::Compact() {
    if (!m_holes) return;
    for (std::size_t slot : m_built) {
        ListState& list = m_lists[slot];
        if (!list.holes) continue;
        // Moves the surviving entries forward in place without changing their order; a slot's
        // components and serials must move together.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.items.size(); ++i)
            if (list.items[i]) {
                list.items[kept] = list.items[i];
                list.serials[kept] = list.serials[i];
                ++kept;
            }
        list.items.resize(kept);
        list.serials.resize(kept);
        list.holes = false;
    }
    m_holes = false;
}

}  // namespace engine
