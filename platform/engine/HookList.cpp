#include "platform/engine/HookList.h"

namespace engine {

namespace {
// A side list this long is merged in at once: inserting into it stays a short move.
constexpr std::size_t k_hookSideLimit = 256;
}  // namespace

void HookList::Add(Component& component, std::uint64_t serial) {
    const std::size_t at = LowerBound(m_main, serial);
    if (at < m_main.size() && m_main[at].serial == serial) {
        m_main[at].component = &component;  // back before its hole was dropped
        return;
    }
    if (at == m_main.size()) {
        m_main.push_back({serial, &component});  // nothing moves
        return;
    }
    const std::size_t side = LowerBound(m_side, serial);
    if (side < m_side.size() && m_side[side].serial == serial) {
        m_side[side].component = &component;
        return;
    }
    m_side.insert(m_side.begin() + static_cast<std::ptrdiff_t>(side), Entry{serial, &component});
    ++m_layout;
    if (m_side.size() >= k_hookSideLimit) Settle();
}

void HookList::Remove(std::uint64_t serial) {
    for (std::vector<Entry>* list : {&m_main, &m_side}) {
        const std::size_t at = LowerBound(*list, serial);
        if (at < list->size() && (*list)[at].serial == serial) {
            if ((*list)[at].component) m_holes = true;
            (*list)[at].component = nullptr;
            return;
        }
    }
}

void HookList::Settle() {
    if (m_side.empty() && !m_holes) return;
    m_merged.clear();
    m_merged.reserve(m_main.size() + m_side.size());
    std::size_t j = 0;
    auto keep = [this](const Entry& e) {
        if (e.component) m_merged.push_back(e);
    };
    for (const Entry& e : m_main) {
        while (j < m_side.size() && m_side[j].serial < e.serial) keep(m_side[j++]);
        keep(e);
    }
    while (j < m_side.size()) keep(m_side[j++]);
    m_main.swap(m_merged);
    m_side.clear();
    m_holes = false;
    ++m_layout;
}

void HookList::Registered() {
    // Without a registration, a frame's entries are at most the components registered when it began (each
    // serial is listed once; holes are the serials of components listed then), and Settle keeps no more.
    if (++m_registered <= m_main.capacity()) return;
    const std::size_t room = std::max(m_registered, 2 * m_main.capacity());
    m_main.reserve(room);
    m_merged.reserve(room);
    m_side.reserve(k_hookSideLimit);
}

std::size_t HookList::size() const {
    std::size_t n = 0;
    for (const auto* list : {&m_main, &m_side})
        for (const Entry& e : *list) n += e.component != nullptr;
    return n;
}

}  // namespace engine
