/*
 * Holds the buildable towers as an ordered list and as a map by name. Loading fills the map from
 * the list. Afterwards Insert and RemoveAt change the list alone, and Add changes the map alone,
 * so RebuildDictionary is what brings the two together again.
 */
#include "towerdefense/towers/TowerLibrary.h"

#include "core/collections/Errors.h"
#include "towerdefense/towers/Tower.h"

namespace TowerDefense::Towers {

void TowerLibrary::OnAssetLoaded() { RebuildDictionary(); }

void TowerLibrary::RebuildDictionary() {
    // Filled aside and moved in at the end, so a throw leaves the previous map whole.
    std::map<std::string, engine::Ref<Tower>> byName;
    for (std::size_t i = 0; i < configurations.size(); ++i) {
        const engine::Ref<Tower>& tower = configurations[i];
        if (!tower) throw engine::SettingError(engine::Str("setting 'configurations': [", i, "]: empty tower"));
        // emplace refuses a key it already holds, and the false in `second` reveals the duplicate.
        if (!byName.emplace(tower->towerName, tower).second)
            throw engine::SettingError(engine::Str("setting 'configurations': [", i, "]: a second tower named '",
                                                   tower->towerName, "'"));
    }
    m_ConfigurationDictionary = std::move(byName);
}

Tower* TowerLibrary::operator[](int index) const {
    if (index < 0 || index >= Count())
        throw Core::Utilities::ArgumentError("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    return configurations[static_cast<std::size_t>(index)].get();
}

void TowerLibrary::Insert(int index, Tower* tower) {
    // An index equal to Count() is allowed and appends: with 3 towers, 3 is valid here but out of
    // range for operator[].
    if (index < 0 || index > Count())
        throw Core::Utilities::ArgumentError("index", "Index must be within the bounds of the List.");
    configurations.insert(configurations.begin() + index, engine::Ref<Tower>(tower));
}

void TowerLibrary::RemoveAt(int index) {
    if (index < 0 || index >= Count())
        throw Core::Utilities::ArgumentError("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    configurations.erase(configurations.begin() + index);
}

Tower* TowerLibrary::Find(const std::string& towerName) const {
    // Looks up with find, since the map's own [] would add an entry for an unknown name.
    auto it = m_ConfigurationDictionary.find(towerName);
    return it == m_ConfigurationDictionary.end() ? nullptr : it->second.get();
}

void TowerLibrary::Add(const std::string& towerName, Tower* tower) {
    // On a duplicate the tower already stored stays in place.
    if (!m_ConfigurationDictionary.emplace(towerName, engine::Ref<Tower>(tower)).second)
        throw Core::Utilities::ArgumentError("key", "An item with the same key has already been added. Key: " + towerName);
}

BW_ASSET(TowerLibrary, "TowerLibrary") { t.Setting("configurations", &TowerLibrary::configurations); }
}  // namespace TowerDefense::Towers
