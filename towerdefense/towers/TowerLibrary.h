#pragma once
// The towers a level offers, in sidebar order, and by name. Two towers of one name are a load error.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace TowerDefense::Towers {

class Tower;

class TowerLibrary : public engine::DataAsset {
public:
    std::vector<engine::Ref<Tower>> configurations;

    void OnAssetLoaded() override;
    // Rebuilds the name map from the list; throws SettingError for a duplicate name.
    void RebuildDictionary();

    // List side.
    int Count() const { return static_cast<int>(configurations.size()); }
    Tower* operator[](int index) const;
    void Insert(int index, Tower* tower);
    void RemoveAt(int index);
    std::vector<engine::Ref<Tower>>::const_iterator begin() const { return configurations.begin(); }
    std::vector<engine::Ref<Tower>>::const_iterator end() const { return configurations.end(); }

    // Dictionary side (acts on the map only).
    bool ContainsKey(const std::string& towerName) const { return m_ConfigurationDictionary.count(towerName) != 0; }
    // Null when the name is unknown.
    Tower* Find(const std::string& towerName) const;
    void Add(const std::string& towerName, Tower* tower);
    bool Remove(const std::string& towerName) { return m_ConfigurationDictionary.erase(towerName) != 0; }

private:
    std::map<std::string, engine::Ref<Tower>> m_ConfigurationDictionary;
};

}  // namespace TowerDefense::Towers
