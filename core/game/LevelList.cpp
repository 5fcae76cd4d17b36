/*
 * Looks levels up by id through a cached map of positions, and by scene, index or address directly
 * in the levels vector. OnAssetLoaded builds the map, and Find builds it again when the vector's
 * storage or size no longer matches what was mapped, so const lookups can change the cache and can
 * throw LoadError on a duplicate id. The record pointers handed out lead into levels, not to
 * copies. The changing operations all end in ThrowReadOnly.
 */
#include "core/game/LevelList.h"

#include "platform/engine/Errors.h"
#include <algorithm>

#include "platform/engine/Log.h"

namespace Core::Game {

BW_RECORD(LevelItem, "LevelItem") {
    t.Setting("id", &LevelItem::id);
    t.Setting("name", &LevelItem::name);
    t.Setting("description", &LevelItem::description);
    t.Setting("sceneName", &LevelItem::sceneName);
    t.Setting("MinReward", &LevelItem::MinReward);
    t.Setting("MaxReward", &LevelItem::MaxReward);
}

BW_ASSET(LevelList, "LevelList") { t.Setting("levels", &LevelList::levels); }

void LevelList::OnAssetLoaded() { BuildDictionary(); }

void LevelList::BuildDictionary() const {
    std::unordered_map<std::string, std::size_t> map;
    map.reserve(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // emplace refuses an id that is already present. Throwing here leaves the previous map and
        // its markers untouched, because the work is done on a local map.
        if (!map.emplace(levels[i].id, i).second)
            throw engine::LoadError(engine::Str("level list '", assetPath(), "': two levels have the id '", levels[i].id,
                                                "'"));
    }
    m_LevelDictionary = std::move(map);
    // These two values let Find notice a replaced or resized vector without comparing entries.
    m_MappedData = levels.data();
    m_MappedSize = levels.size();
}

const LevelItem* LevelList::Find(const std::string& id) const {
    if (m_MappedData != levels.data() || m_MappedSize != levels.size()) BuildDictionary();
    auto it = m_LevelDictionary.find(id);
    if (it == m_LevelDictionary.end()) return nullptr;
    // If entry 2 was renamed from "a" to "b", a lookup of "a" still finds position 2, but the id
    // there differs, so the map is rebuilt and the lookup repeated.
    if (it->second >= levels.size() || levels[it->second].id != id) {
        // An entry was edited in place since the map was built.
        BuildDictionary();
        it = m_LevelDictionary.find(id);
        if (it == m_LevelDictionary.end()) return nullptr;
    }
    return &levels[it->second];
}

const LevelItem& LevelList::operator[](int index) const {
    if (index < 0 || index >= Count())
        throw engine::EngineError(engine::Str("level index ", index, " is out of range (", Count(), " levels)"));
    return levels[static_cast<std::size_t>(index)];
}

const LevelItem& LevelList::operator[](const std::string& id) const {
    const LevelItem* item = Find(id);
    if (!item) throw engine::EngineError(engine::Str("no level with id '", id, "' in the level list"));
    return *item;
}

int LevelList::IndexOf(const LevelItem* item) const {
    if (!item) return -1;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (&levels[i] == item) return static_cast<int>(i);
    return -1;
}

const LevelItem* LevelList::GetLevelByScene(const std::string& scene) const {
    for (const LevelItem& item : levels)
        if (item.sceneName == scene) return &item;
    return nullptr;
}

void LevelList::CopyTo(std::vector<LevelItem>& array, int arrayIndex) const {
    // The index is checked before the subtraction, which is unsigned and would wrap for an index
    // past the end. With 5 slots, index 3 and 3 levels, 5 - 3 = 2 is less than 3, so it throws;
    // the array is never grown.
    if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > array.size() ||
        array.size() - static_cast<std::size_t>(arrayIndex) < levels.size())
        throw engine::EngineError("the levels do not fit into the array at that index");
    std::copy(levels.begin(), levels.end(), array.begin() + arrayIndex);
}

bool LevelList::TryGetValue(const std::string& id, const LevelItem*& item) const {
    item = Find(id);
    return item != nullptr;
}

std::vector<std::string> LevelList::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(levels.size());
    for (const LevelItem& item : levels) keys.push_back(item.id);
    return keys;
}

std::vector<const LevelItem*> LevelList::Values() const {
    std::vector<const LevelItem*> values;
    values.reserve(levels.size());
    for (const LevelItem& item : levels) values.push_back(&item);
    return values;
}

std::vector<LevelList::Pair> LevelList::Pairs() const {
    std::vector<Pair> pairs;
    pairs.reserve(levels.size());
    for (const LevelItem& item : levels) pairs.emplace_back(item.id, &item);
    return pairs;
}

// Without the null test, an unknown id paired with nullptr would count as contained, because Find
// also returns nullptr.
bool LevelList::Contains(const Pair& pair) const { return pair.second && Find(pair.first) == pair.second; }

void LevelList::ThrowReadOnly() { throw engine::EngineError(k_ReadOnlyMessage); }

void LevelList::Set(int, const LevelItem&) { ThrowReadOnly(); }
void LevelList::Set(const std::string&, const LevelItem&) { ThrowReadOnly(); }
void LevelList::Insert(int, const LevelItem&) { ThrowReadOnly(); }
void LevelList::RemoveAt(int) { ThrowReadOnly(); }
void LevelList::Add(const LevelItem&) { ThrowReadOnly(); }
void LevelList::Add(const Pair&) { ThrowReadOnly(); }
void LevelList::Add(const std::string&, const LevelItem&) { ThrowReadOnly(); }
void LevelList::Clear() { ThrowReadOnly(); }
// No return value is needed here because ThrowReadOnly is [[noreturn]].
bool LevelList::Remove(const LevelItem&) { ThrowReadOnly(); }
bool LevelList::Remove(const Pair&) { ThrowReadOnly(); }
bool LevelList::Remove(const std::string&) { ThrowReadOnly(); }

}  // namespace Core::Game
