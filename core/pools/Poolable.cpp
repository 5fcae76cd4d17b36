/*
 * Sends an instance back to the pool recorded in its weak pointer, and falls back to plain engine
 * copies and destruction where pooling does not apply.
 */
#include "core/pools/Poolable.h"

#include "core/pools/PoolManager.h"

namespace Core::Utilities {

void Poolable::Repool() {
    std::shared_ptr<PoolType> owner = pool.lock();
    // Checked before reparenting, so an object without a pool stays where it was. Returning does
    // not clear the pointer, so a second Repool passes this check and is left for Return to
    // reject.
    if (!owner) throw InvalidOperationError(engine::Str("Poolable ", name(), " has no pool to return to"));
    if (PoolManager* manager = PoolManager::instance()) transform().SetParent(&manager->transform(), false);
    owner->Return(engine::Ref<Poolable>(this));
}

engine::GameObject* Poolable::TryGetPoolable(const engine::GameObject& prefab) {
    Poolable* poolable = prefab.GetComponent<Poolable>();
    if (poolable && PoolManager::instanceExists())
        return &PoolManager::instance()->GetPoolable(*poolable)->gameObject();
    return engine::World::Current().Instantiate(prefab);
}

void Poolable::TryPool(engine::GameObject& object) {
    Poolable* poolable = object.GetComponent<Poolable>();
    // Templates and plain copies have an expired pool and are destroyed below.
    if (poolable && !poolable->pool.expired() && PoolManager::instanceExists()) {
        poolable->Repool();
        return;
    }
    engine::World::Current().Destroy(&object);
}

BW_COMPONENT(Poolable, "Poolable") {
    t.Setting("initialPoolCapacity", &Poolable::initialPoolCapacity);
    t.Setting("startInactive", &Poolable::startInactive);
}

}  // namespace Core::Utilities
