/*
 * Decides whether one alignment may harm another by looking it up in a list of opponents. The list
 * exists as paths and as pointers, with m_Resolved telling whether the pointers match the paths.
 * Setting paths makes the pointers stale until opponents() is next called; setting pointers
 * rewrites the paths at once.
 */
#include "towerdefense/health/SimpleAlignment.h"

#include <algorithm>

namespace Core::Health {

const std::vector<SimpleAlignment*>& SimpleAlignment::opponents() const {
    if (!m_Resolved) {
        m_Resolved = true;
        m_Opponents.clear();
        for (const std::string& path : m_OpponentPaths)
            m_Opponents.push_back(engine::World::Current().assets().Load<SimpleAlignment>(path.substr(1)));
    }
    return m_Opponents;
}

void SimpleAlignment::SetOpponents(std::vector<SimpleAlignment*> list) {
    m_Opponents = std::move(list);
    m_OpponentPaths.clear();
    // A null entry keeps its place as an empty path, so both lists stay the same length and order.
    for (SimpleAlignment* a : m_Opponents) m_OpponentPaths.push_back(a ? "@" + a->assetPath() : "");
    m_Resolved = true;
}

void SimpleAlignment::SetOpponentPaths(const std::vector<std::string>& paths) {
    m_OpponentPaths = paths;
    m_Resolved = false;
}

void SimpleAlignment::OnAssetLoaded() {
    // Only existence is checked: loading here would recurse between two alignments that name each
    // other. "@td/alignments/enemy" is looked up as "td/alignments/enemy.json", and a lone "@" is
    // rejected as too short.
    for (std::size_t i = 0; i < m_OpponentPaths.size(); ++i) {
        const std::string& path = m_OpponentPaths[i];
        if (path.size() < 2 || path[0] != '@')
            throw engine::SettingError(engine::Str("setting 'opponents': [", i, "]: expected an asset reference \"@path\""));
        if (!engine::World::Current().FindContent("assets", path.substr(1) + ".json"))
            throw engine::SettingError(engine::Str("setting 'opponents': [", i, "]: no asset '", path.substr(1), "'"));
    }
}

bool SimpleAlignment::CanHarm(const IAlignmentProvider* other) const {
    if (!other) return true;
    const auto* simple = dynamic_cast<const SimpleAlignment*>(other);
    if (!simple) return false;
    const std::vector<SimpleAlignment*>& list = opponents();
    // Opponents are compared by address, so a null entry matches nothing.
    return std::find(list.begin(), list.end(), simple) != list.end();
}

BW_ASSET(SimpleAlignment, "SimpleAlignment") {
    t.Accessor("opponents", &SimpleAlignment::opponentPaths, &SimpleAlignment::SetOpponentPaths);
}

}  // namespace Core::Health
