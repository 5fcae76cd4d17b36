#include "platform/engine/ComponentIndex.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine/Component.h"

namespace engine {

std::size_t ComponentIndex::NewSlot(Match match) {
    auto& matches = Matches();
    matches.push_back(match);
    return matches.size() - 1;
}

std::vector<ComponentIndex::Match>& ComponentIndex::Matches() {
    static std::vector<Match> matches;
    return matches;
}

ComponentIndex::TypeLists& ComponentIndex::ListsOf(const Component& component) {
    if (component.m_indexType) return *static_cast<TypeLists*>(component.m_indexType);
    return m_types[std::type_index(typeid(component))];
}

bool ComponentIndex::Belongs(TypeLists& lists, std::size_t slot, const Component& component) {
    if (lists.member.size() <= slot) lists.member.resize(Matches().size(), -1);
    signed char& m = lists.member[slot];
    if (m < 0) m = Matches()[slot](component) ? 1 : 0;
    return m == 1;
}

const std::vector<Component*>& ComponentIndex::List(std::size_t slot, const std::vector<Component*>& registered) {
    if (m_lists.size() <= slot) m_lists.resize(Matches().size());
    ListState& list = m_lists[slot];
    if (!list.built) {
        list.built = true;
        for (Component* c : registered)
            if (c && Belongs(ListsOf(*c), slot, *c)) {
                list.items.push_back(c);
                list.serials.push_back(c->m_indexSerial);
            }
    }
    return list.items;
}

void ComponentIndex::Add(Component& component) {
    component.m_indexSerial = m_nextSerial++;
    TypeLists& lists = ListsOf(component);
    component.m_indexType = &lists;
    for (std::size_t slot = 0; slot < m_lists.size(); ++slot) {
        ListState& list = m_lists[slot];
        if (list.built && Belongs(lists, slot, component)) {
            list.items.push_back(&component);
            list.serials.push_back(component.m_indexSerial);
        }
    }
}

void ComponentIndex::Remove(Component& component) {
    if (!component.m_indexType) return;
    TypeLists& lists = *static_cast<TypeLists*>(component.m_indexType);
    for (std::size_t slot = 0; slot < m_lists.size(); ++slot) {
        ListState& list = m_lists[slot];
        if (!list.built || !Belongs(lists, slot, component)) continue;
        // Serials ascend in every list (appends happen in registration order), so the entry is found by halving.
        auto it = std::lower_bound(list.serials.begin(), list.serials.end(), component.m_indexSerial);
        if (it == list.serials.end() || *it != component.m_indexSerial) continue;
        list.items[static_cast<std::size_t>(it - list.serials.begin())] = nullptr;
        list.holes = m_holes = true;
    }
}

void ComponentIndex::Compact() {
    if (!m_holes) return;
    for (ListState& list : m_lists) {
        if (!list.holes) continue;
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
