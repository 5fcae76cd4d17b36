/*
 * Maps each template's instance id to a pool, and routes engine spawns and direct requests through
 * the same lookup in TakeFromPool. That lookup makes a missing pool and stamps each copy with its
 * owner, which is how Give and ReturnPoolable later find the way back. OnStart only fills the map
 * ahead of use.
 */
#include "core/pools/PoolManager.h"

#include <set>

namespace Core::Utilities {

std::shared_ptr<PoolManager::PoolType> PoolManager::MakePool(Poolable& poolablePrefab) {
    // The action holds a handle instead of a bare this, so it does nothing once the manager is
    // destroyed.
    engine::Ref<PoolManager> self(this);
    auto pool = std::make_shared<PoolType>(
        engine::Ref<Poolable>(&poolablePrefab),
        [self](const engine::Ref<Poolable>& copy) {
            if (self) self->Initialize(copy);
        },
        PoolType::Action{}, 0);
    // Must come before Grow, or the first copies would be made without the setting; hence the
    // capacity of 0 above.
    pool->SetCopiesStartInactive(poolablePrefab.startInactive);
    pool->Grow(poolablePrefab.initialPoolCapacity);
    return pool;
}

void PoolManager::OnCreate() {
    Singleton<PoolManager>::OnCreate();
    // Only the manager that holds the singleton slot becomes the instance source.
    if (instance() == this) engine::World::Current().SetInstanceSource(this);
}

void PoolManager::OnDestroy() {
    engine::World::Current().ClearInstanceSource(this);
    Singleton<PoolManager>::OnDestroy();
}

engine::GameObject* PoolManager::Take(const engine::GameObject& original, engine::Vector3 position,
                                      engine::Quaternion rotation) {
    Poolable* poolable = original.GetComponent<Poolable>();
    if (!poolable) return nullptr;
    if (!m_PlaceTaken)
        m_PlaceTaken = [this](const engine::Ref<Poolable>& copy) {
            if (copy) copy->transform().SetPositionAndRotation(m_TakePosition, m_TakeRotation);
        };
    // The stored action reads these members when it runs, so they must be set before TakeFromPool.
    m_TakePosition = position;
    m_TakeRotation = rotation;
    return &TakeFromPool(*poolable, m_PlaceTaken)->gameObject();
}

bool PoolManager::Give(engine::GameObject& object) {
    Poolable* poolable = object.GetComponent<Poolable>();
    // False leaves the object untouched, and checking expired() first keeps Repool from throwing.
    if (!poolable || poolable->pool.expired()) return false;
    poolable->Repool();
    return true;
}

void PoolManager::OnStart() {
    std::set<std::uint64_t> listed;
    for (const engine::Ref<Poolable>& entry : poolables) {
        if (!entry) continue;
        const std::uint64_t key = entry->GetInstanceID();
        // Duplicates are tracked apart from m_Pools, since a pool already made on demand is no
        // duplicate.
        if (!listed.insert(key).second)
            throw engine::EngineError(engine::Str("PoolManager: the template ", entry->name(), " is listed twice"));
        if (!m_Pools.count(key)) m_Pools.emplace(key, MakePool(*entry));
    }
}

Poolable* PoolManager::GetPoolable(Poolable& poolablePrefab) { return TakeFromPool(poolablePrefab, PoolType::Action{}); }

Poolable* PoolManager::TakeFromPool(Poolable& poolablePrefab, const PoolType::Action& reset) {
    const std::uint64_t key = poolablePrefab.GetInstanceID();
    auto it = m_Pools.find(key);
    if (it == m_Pools.end()) it = m_Pools.emplace(key, MakePool(poolablePrefab)).first;
    // The reference stays valid if further pools are added meanwhile, as std::map does not move
    // its entries.
    const std::shared_ptr<PoolType>& owner = it->second;
    engine::Ref<Poolable> item = reset ? owner->Get(reset) : owner->Get();
    // Set after Get, so on a copy's first take the reset action still sees an empty pool.
    item->pool = owner;
    return item.get();
}

void PoolManager::ReturnPoolable(Poolable& poolable) {
    std::shared_ptr<Poolable::PoolType> owner = poolable.pool.lock();
    if (!owner) throw InvalidOperationError(engine::Str("Poolable ", poolable.name(), " has no pool to return to"));
    // Does not reparent the object itself, unlike Poolable::Repool.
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
