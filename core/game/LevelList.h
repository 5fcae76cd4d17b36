#pragma once
// The level catalogue: a data asset of LevelItem records in play order, offered as a read-only list and as a
// read-only map from level id to record.
//
// The map is rebuilt from `levels` after every load of the asset (OnAssetLoaded). A catalogue with two entries
// of the same id cannot be mapped: its load fails with a LoadError naming the id. Every changing operation
// throws engine::EngineError("Level List is read only"). Records are handed out as pointers into `levels`;
// nullptr means "empty" (no such level). They stay valid as long as `levels` is not replaced.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/game/LevelItem.h"
#include "platform/engine/DataAsset.h"

namespace Core::Game {

class LevelList : public engine::DataAsset {
public:
    using Pair = std::pair<std::string, const LevelItem*>;
    using const_iterator = std::vector<LevelItem>::const_iterator;

    // The catalogue in play order; the next level of a level is the next entry.
    std::vector<LevelItem> levels;

    void OnAssetLoaded() override;

    // ---- Read-only list ---------------------------------------------------------------------------------
    int Count() const { return static_cast<int>(levels.size()); }
    bool IsReadOnly() const { return true; }
    // Throws EngineError for a position outside 0..Count()-1.
    const LevelItem& operator[](int index) const;
    // Position of that very record (identity, not equal content); -1 for nullptr or a record not in the list.
    int IndexOf(const LevelItem* item) const;
    bool Contains(const LevelItem* item) const { return IndexOf(item) >= 0; }
    // The first entry, in order, whose sceneName equals scene exactly; nullptr if none.
    const LevelItem* GetLevelByScene(const std::string& scene) const;
    const_iterator begin() const { return levels.begin(); }
    const_iterator end() const { return levels.end(); }
    // Copies `levels` into array from arrayIndex on; throws EngineError when they do not fit.
    void CopyTo(std::vector<LevelItem>& array, int arrayIndex) const;

    // ---- Read-only map ----------------------------------------------------------------------------------
    // The record of an id; throws EngineError for an id that is not in the catalogue.
    const LevelItem& operator[](const std::string& id) const;
    bool ContainsKey(const std::string& id) const { return Find(id) != nullptr; }
    bool TryGetValue(const std::string& id, const LevelItem*& item) const;
    // Ids and records in catalogue order.
    std::vector<std::string> Keys() const;
    std::vector<const LevelItem*> Values() const;
    // The (id, record) pairs in catalogue order.
    std::vector<Pair> Pairs() const;
    // Whether the map holds that id with that very record.
    bool Contains(const Pair& pair) const;

    // ---- Changing operations: every one throws EngineError("Level List is read only") -------------------
    void Set(int index, const LevelItem& item);
    void Set(const std::string& id, const LevelItem& item);
    void Insert(int index, const LevelItem& item);
    void RemoveAt(int index);
    void Add(const LevelItem& item);
    void Add(const Pair& pair);
    void Add(const std::string& id, const LevelItem& item);
    void Clear();
    bool Remove(const LevelItem& item);
    bool Remove(const Pair& pair);
    bool Remove(const std::string& id);

    static constexpr const char* k_ReadOnlyMessage = "Level List is read only";

private:
    // The record of an id, or nullptr. Rebuilds the map first when `levels` was replaced since it was built.
    const LevelItem* Find(const std::string& id) const;
    void BuildDictionary() const;
    [[noreturn]] static void ThrowReadOnly();

    // id -> position in `levels`.
    mutable std::unordered_map<std::string, std::size_t> m_LevelDictionary;
    mutable const LevelItem* m_MappedData = nullptr;  // levels.data() when the map was built
    mutable std::size_t m_MappedSize = 0;
};

}  // namespace Core::Game
