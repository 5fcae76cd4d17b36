#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace engine {

ContactTracker::ContactTracker() {
    m_touching.reserve(256);
    m_found.reserve(256);
}

void ContactTracker::Diff(std::vector<PairReport>& out) {
    auto byKey = [](const TouchPair& x, const TouchPair& y) { return x.key() < y.key(); };
    std::sort(m_found.begin(), m_found.end(), byKey);
    m_found.erase(std::unique(m_found.begin(), m_found.end(),
                              [](const TouchPair& x, const TouchPair& y) { return x.key() == y.key(); }),
                  m_found.end());
    auto ti = m_touching.begin(), fi = m_found.begin();
    while (ti != m_touching.end() || fi != m_found.end()) {
        if (fi == m_found.end() || (ti != m_touching.end() && ti->key() < fi->key())) {
            if (ti->trigger) out.push_back({ReportKind::TriggerExit, *ti});
            ++ti;
        } else if (ti == m_touching.end() || fi->key() < ti->key()) {
            out.push_back({fi->trigger ? ReportKind::TriggerEnter : ReportKind::CollisionEnter, *fi});
            ++fi;
        } else {
            ++ti;
            ++fi;
        }
    }
    m_touching.swap(m_found);
    for (TouchPair& p : m_touching) p.contacts = nullptr;
}

void ContactTracker::Forget(std::uint32_t serial) {
    std::erase_if(m_touching, [serial](const TouchPair& p) { return p.serialA == serial || p.serialB == serial; });
}

void ContactTracker::Rebind(std::uint32_t serial, int slot) {
    for (TouchPair& p : m_touching) {
        if (p.serialA == serial) p.slotA = slot;
        if (p.serialB == serial) p.slotB = slot;
    }
}

}  // namespace engine
