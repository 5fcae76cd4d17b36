#pragma once
// Which collider pairs touch, and what began and ended since the previous step: the physics world's contact
// bookkeeping, free of Bullet types so it is tested on its own.
//
// Each step collects the pairs found touching (any order, duplicates allowed), then Diff() compares them with
// the previous step's: a new trigger pair reports TriggerEnter, a new solid pair CollisionEnter, a vanished
// trigger pair TriggerExit (a vanished solid pair reports nothing). Reports come ordered by the pair's serials
// (the order its colliders joined the world). A collider that leaves the world is forgotten: no exit for it.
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
    void Diff(std::vector<PairReport>& out);

    // A collider left the world: its pairs are dropped without any report.
    void Forget(std::uint32_t serial);
    // A collider kept its serial but moved to another entry (it was rebuilt).
    void Rebind(std::uint32_t serial, int slot);

    // The pairs touching at the end of the last step, sorted by key.
    const std::vector<TouchPair>& touching() const { return m_touching; }

private:
    std::vector<TouchPair> m_touching;
    std::vector<TouchPair> m_found;
};

}  // namespace engine
