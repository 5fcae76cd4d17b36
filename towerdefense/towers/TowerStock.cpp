#include "towerdefense/towers/TowerStock.h"

#include <algorithm>

#include "platform/engine/ReservesStorage.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerLevel.h"
#include "towerdefense/towers/TowerLibrary.h"

namespace TowerDefense::Towers {

namespace {
// Room kept under a tower copy for its level and the next one an upgrade brings while the old one is going.
constexpr std::size_t k_TowerStockLevelRoom = 2;
}  // namespace

void TowerStock::OnStart() {
    if (instance() != this) return;
    if (auto* level = Level::LevelManager::instance(); level && level->towerLibrary) Fill(*level->towerLibrary);
}

void TowerStock::Fill(const TowerLibrary& library) {
    std::size_t copies = 0;
    for (const engine::Ref<Tower>& tower : library) {
        if (!tower) continue;
        Stock(tower->gameObject(), true);
        copies += static_cast<std::size_t>(std::max(copiesOfEach, 0));
        for (const engine::Ref<TowerLevel>& level : tower->levels)
            if (level) {
                Stock(level->gameObject(), false);
                copies += static_cast<std::size_t>(std::max(copiesOfEach, 0));
            }
    }
    // A tower in play (and a super tower's launcher) listens to the level's state: room for every copy made.
    if (auto* level = Level::LevelManager::instance()) level->levelStateChanged.Reserve(copies);
}

void TowerStock::Stock(const engine::GameObject& original, bool tower) {
    Shelf* shelf = nullptr;
    for (Shelf& s : m_Shelves)
        if (s.original == &original) shelf = &s;
    if (!shelf) {
        m_Shelves.emplace_back();
        shelf = &m_Shelves.back();
        shelf->original = &original;
    }
    engine::World& world = engine::World::Current();
    shelf->copies.reserve(shelf->copies.size() + static_cast<std::size_t>(std::max(copiesOfEach, 0)));
    for (int i = 0; i < copiesOfEach; ++i) {
        engine::GameObject* copy = world.InstantiateInactive(original);
        Prepare(*copy, tower);
        shelf->copies.emplace_back(copy);
    }
}

void TowerStock::Prepare(engine::GameObject& copy, bool tower) {
    if (tower) copy.transform().ReserveChildren(copy.transform().childCount() + k_TowerStockLevelRoom);
    // Its alignment resolves whom it may harm now rather than at its build.
    if (auto* built = copy.GetComponent<Tower>())
        if (const Core::Health::IAlignmentProvider* alignment = built->configuration.alignmentProvider()) alignment->Prepare();
    // Its components make their storage now, and a level finds its affectors into storage it keeps when it is
    // switched on: taking the copy in play then allocates nothing.
    engine::ReserveStorageBelow(copy);
    if (auto* level = copy.GetComponent<TowerLevel>()) level->Affectors();
}

engine::GameObject* TowerStock::Next(const engine::GameObject& original) {
    for (Shelf& shelf : m_Shelves) {
        if (shelf.original != &original) continue;
        while (shelf.next < shelf.copies.size()) {
            engine::GameObject* copy = shelf.copies[shelf.next++].get();
            if (copy && !copy->activeSelf()) return copy;
        }
        return nullptr;
    }
    return nullptr;
}

int TowerStock::CountLeft(const engine::GameObject& original) const {
    int left = 0;
    for (const Shelf& shelf : m_Shelves)
        if (shelf.original == &original)
            for (std::size_t i = shelf.next; i < shelf.copies.size(); ++i)
                if (shelf.copies[i] && !shelf.copies[i]->activeSelf()) ++left;
    return left;
}

engine::GameObject* TowerStock::CopyOf(const engine::GameObject& original, engine::Vector3 position,
                                       engine::Quaternion rotation) {
    engine::GameObject* copy = instanceExists() ? instance()->Next(original) : nullptr;
    if (!copy) {
        // Made on the spot, and readied as a stock copy is, so that its upgrades take their levels without
        // allocating.
        copy = engine::World::Current().Instantiate(original, position, rotation);
        Prepare(*copy, true);
        return copy;
    }
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    copy->SetActive(true);
    return copy;
}

engine::GameObject* TowerStock::CopyOf(const engine::GameObject& original, engine::Transform& parent) {
    engine::GameObject* copy = instanceExists() ? instance()->Next(original) : nullptr;
    if (!copy) {
        copy = engine::World::Current().Instantiate(original, &parent);
        Prepare(*copy, false);
        return copy;
    }
    copy->transform().SetParent(&parent, false);
    copy->SetActive(true);
    return copy;
}

BW_COMPONENT(TowerStock, "TowerStock") {
    t.Setting("copiesOfEach", &TowerStock::copiesOfEach);
}

}  // namespace TowerDefense::Towers
