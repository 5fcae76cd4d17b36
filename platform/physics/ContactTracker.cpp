/*
 * Orders a step's found pairs by key so that Diff can merge them with the already sorted touching
 * set, and repoints stored pairs when a collider changes slot.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace engine {

ContactTracker::ContactTracker() {
    m_touching.reserve(256);
    m_found.reserve(256);
}

void ContactTracker::SortFound() {
    auto byKey = [](const TouchPair& x, const TouchPair& y) { return x.key() < y.key(); };
    std::sort(m_found.begin(), m_found.end(), byKey);
    // unique drops only adjacent duplicates, so the sort must come first.
    m_found.erase(std::unique(m_found.begin(), m_found.end(),
                              [](const TouchPair& x, const TouchPair& y) { return x.key() == y.key(); }),
                  m_found.end());
}

// Serials, and so keys, stay the same, which keeps m_touching sorted.
void ContactTracker::Rebind(std::uint32_t serial, int slot) {
    for (TouchPair& p : m_touching) {
        if (p.serialA == serial) p.slotA = slot;
        if (p.serialB == serial) p.slotB = slot;
    }
}

}  // namespace engine
