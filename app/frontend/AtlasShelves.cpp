#include "app/frontend/AtlasShelves.h"

namespace app::frontend {

AtlasShelves::Slot AtlasShelves::Take(Shelf& shelf, int index, int width, int height) {
    Slot slot{shelf.used, shelf.y, width, height, index};
    shelf.used += width;
    ++shelf.live;
    return slot;
}

std::optional<AtlasShelves::Slot> AtlasShelves::Place(int width, int height) {
    if (width <= 0 || height <= 0 || width > m_width || height > m_height) return std::nullopt;
    // A shelf of about this height (at most a quarter and a few rows taller) with room left: the least wasteful.
    int best = -1;
    for (int i = 0; i < static_cast<int>(m_shelves.size()); ++i) {
        const Shelf& s = m_shelves[static_cast<std::size_t>(i)];
        if (s.height < height || s.height > height + height / 4 + 4 || s.used + width > m_width) continue;
        if (best < 0 || s.height < m_shelves[static_cast<std::size_t>(best)].height) best = i;
    }
    if (best >= 0) {
        m_live++;
        return Take(m_shelves[static_cast<std::size_t>(best)], best, width, height);
    }
    // A new shelf, its height rounded up so later rectangles of nearly the same height share it.
    const int rounded = (height + 3) / 4 * 4;
    const int shelfHeight = m_top + rounded <= m_height ? rounded : m_height - m_top;
    if (shelfHeight >= height) {
        m_shelves.push_back({m_top, shelfHeight, 0, 0});
        m_top += shelfHeight;
        m_live++;
        return Take(m_shelves.back(), static_cast<int>(m_shelves.size()) - 1, width, height);
    }
    // An emptied shelf of any height it fits, the lowest first.
    best = -1;
    for (int i = 0; i < static_cast<int>(m_shelves.size()); ++i) {
        const Shelf& s = m_shelves[static_cast<std::size_t>(i)];
        if (s.live == 0 && s.height >= height && (best < 0 || s.height < m_shelves[static_cast<std::size_t>(best)].height))
            best = i;
    }
    if (best < 0) return std::nullopt;
    m_live++;
    return Take(m_shelves[static_cast<std::size_t>(best)], best, width, height);
}

void AtlasShelves::Release(const Slot& slot) {
    if (slot.shelf < 0 || slot.shelf >= static_cast<int>(m_shelves.size())) return;
    Shelf& s = m_shelves[static_cast<std::size_t>(slot.shelf)];
    if (s.live <= 0) return;
    --m_live;
    if (--s.live == 0) s.used = 0;
}

}  // namespace app::frontend
