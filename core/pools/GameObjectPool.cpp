/*
 * Keeps an item's active state in step with its place in the pool by wrapping the base pool's
 * steps for making, taking and returning. Growth is held back until the constructor bodies here,
 * because only then do the overrides run.
 */
#include "core/pools/GameObjectPool.h"

namespace Core::Utilities {

GameObjectPool::GameObjectPool(Factory factory, Action reset, int initialCapacity)
    : Base(std::move(factory), std::move(reset), 0) {
    if (initialCapacity > 0) Grow(initialCapacity);
}

engine::Ref<engine::GameObject> GameObjectPool::Get(const Action& resetOverride) {
    // The reset action runs inside this call, while the item is still switched off.
    engine::Ref<engine::GameObject> item = Base::Get(resetOverride);
    if (item) item->SetActive(true);
    return item;
}

std::string GameObjectPool::ToString() const { return "GameObjectPool " + Counts(); }

void GameObjectPool::ReturnToPoolInternal(const engine::Ref<engine::GameObject>& element) {
    // ReturnAll comes through here too, so it also switches items off.
    if (element) element->SetActive(false);
    Base::ReturnToPoolInternal(element);
}

engine::Ref<engine::GameObject> GameObjectPool::AddNewElement() {
    engine::Ref<engine::GameObject> item = Base::AddNewElement();
    if (item) item->SetActive(false);
    return item;
}

AutoGameObjectPrefabPool::AutoGameObjectPrefabPool(engine::Ref<engine::GameObject> prefab, Action initialize,
                                                   Action reset, int initialCapacity)
    : GameObjectPool(&DummyFactory, std::move(reset), 0), m_Prefab(prefab), m_Initialize(std::move(initialize)) {
    // DummyFactory only satisfies the base's check for an empty factory; with capacity 0 it is
    // never called before this replacement.
    m_Factory = [this] { return PrefabFactory(); };
    if (initialCapacity >= 1) Grow(initialCapacity);
}

std::string AutoGameObjectPrefabPool::ToString() const {
    return "AutoGameObjectPrefabPool of " + detail::PoolItemText(m_Prefab) + " " + Counts();
}

engine::Ref<engine::GameObject> AutoGameObjectPrefabPool::PrefabFactory() {
    engine::Ref<engine::GameObject> item(engine::World::Current().Instantiate(*m_Prefab));
    // Runs before AddNewElement switches the copy off.
    if (m_Initialize) m_Initialize(item);
    return item;
}

}  // namespace Core::Utilities
