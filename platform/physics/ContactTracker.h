#pragma once
// Which collider pairs touch, and what began and ended since the previous step: the physics world's contact
// bookkeeping, free of Bullet types so it is tested on its own.
//
// Each step collects the pairs found touching (any order, duplicates allowed), then Diff() compares them with
// the previous step's: a new trigger pair reports TriggerEnter, a new solid pair CollisionEnter, a vanished
// trigger pair TriggerExit (a vanished solid pair reports nothing). Reports come ordered by the pair's serials
// (the order its colliders joined the world). A pair whose collider has left the world (or was switched off)
// ends without a report: Diff asks the world which pairs are still alive.
#include <cstdint>
#include <vector>

namespace engine {

// Two touching colliders, A the one that joined the world first (the smaller serial).
struct TouchPair {
    std::uint32_t serialA = 0, serialB = 0;
    int slotA = -1, slotB = -1;      // the colliders' entries in the world
    bool trigger = false;            // at least one of them is a trigger
    const void* contacts = nullptr;  // where this step's contact points are (cleared once the step is diffed)

    std::uint64_t key() const { return (static_cast<std::uint64_t>(serialA) << 32) | serialB; }
};

enum class ReportKind { TriggerEnter, TriggerExit, CollisionEnter };

struct PairReport {
    ReportKind kind = ReportKind::TriggerEnter;
    TouchPair pair;
};

class ContactTracker {
public:
    ContactTracker();

    // Starts collecting this step's touching pairs.
    void BeginStep() { m_found.clear(); }
    void AddFound(const TouchPair& p) {
        if (!m_found.empty() && m_found.back().key() == p.key()) return;
        m_found.push_back(p);
    }
    // Appends to `out` what began and ended since the previous step; this step's pairs become the touching set.
    // `alive(pair)` says whether both colliders of a pair touching before are still in the world as they were
    // (same serials): a vanished pair of a collider that left reports nothing.
    template <typename Alive>
    void Diff(std::vector<PairReport>& out, Alive&& alive);

    // A collider kept its serial but moved to another entry (it was rebuilt).
    void Rebind(std::uint32_t serial, int slot);

    // The pairs touching at the end of the last step, sorted by key; pairs of colliders that left since are
    // still listed until the next Diff (ask `alive`).
    const std::vector<TouchPair>& touching() const { return m_touching; }

private:
    void SortFound();

    std::vector<TouchPair> m_touching;
    std::vector<TouchPair> m_found;
};

template <typename Alive>
void ContactTracker::Diff(std::vector<PairReport>& out, Alive&& alive) {
    SortFound();
    auto ti = m_touching.begin(), fi = m_found.begin();
    while (ti != m_touching.end() || fi != m_found.end()) {
        if (fi == m_found.end() || (ti != m_touching.end() && ti->key() < fi->key())) {
            if (ti->trigger && alive(*ti)) out.push_back({ReportKind::TriggerExit, *ti});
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

}  // namespace engine
