#include "core/pools/PoolManager.h"

#include <set>

namespace Core::Utilities {

std::shared_ptr<PoolManager::PoolType> PoolManager::MakePool(Poolable& poolablePrefab) {
    engine::Ref<PoolManager> self(this);
    return std::make_shared<PoolType>(
        engine::Ref<Poolable>(&poolablePrefab),
        [self](const engine::Ref<Poolable>& copy) {
            if (self) self->Initialize(copy);
        },
        PoolType::Action{}, poolablePrefab.initialPoolCapacity);
}

void PoolManager::OnStart() {
    std::set<std::uint64_t> listed;
    for (const engine::Ref<Poolable>& entry : poolables) {
        if (!entry) continue;
        const std::uint64_t key = entry->GetInstanceID();
        if (!listed.insert(key).second)
            throw engine::EngineError(engine::Str("PoolManager: the template ", entry->name(), " is listed twice"));
        if (!m_Pools.count(key)) m_Pools.emplace(key, MakePool(*entry));
    }
}

Poolable* PoolManager::GetPoolable(Poolable& poolablePrefab) {
    const std::uint64_t key = poolablePrefab.GetInstanceID();
    auto it = m_Pools.find(key);
    if (it == m_Pools.end()) it = m_Pools.emplace(key, MakePool(poolablePrefab)).first;
    const std::shared_ptr<PoolType>& owner = it->second;
    engine::Ref<Poolable> item = owner->Get();
    item->pool = owner;
    return item.get();
}

void PoolManager::ReturnPoolable(Poolable& poolable) {
    std::shared_ptr<Poolable::PoolType> owner = poolable.pool.lock();
    if (!owner) throw InvalidOperationError(engine::Str("Poolable ", poolable.name(), " has no pool to return to"));
    owner->Return(engine::Ref<Poolable>(&poolable));
}

void PoolManager::Initialize(const engine::Ref<Poolable>& poolable) {
    if (poolable) poolable->transform().SetParent(&transform(), false);
}

PoolManager::PoolType* PoolManager::FindPool(const Poolable& poolablePrefab) const {
    auto it = m_Pools.find(poolablePrefab.GetInstanceID());
    return it == m_Pools.end() ? nullptr : it->second.get();
}

BW_COMPONENT(PoolManager, "PoolManager") { t.Setting("poolables", &PoolManager::poolables); }

}  // namespace Core::Utilities
