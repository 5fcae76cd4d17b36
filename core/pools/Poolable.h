#pragma once
// Marks an object template as poolable, and the two entry points everyone uses instead of copying and
// destroying such objects during play:
//   GameObject* enemy = Poolable::TryGetPoolable(*enemyTemplate);   // pooled when a PoolManager exists
//   Poolable::TryPool(*enemy);                                       // back into its pool, or destroyed
#include <memory>

#include "core/pools/Pool.h"
#include "platform/engine/Engine.h"

namespace Core::Utilities {

class Poolable : public engine::Component {
public:
    using PoolType = Pool<engine::Ref<Poolable>>;

    // How many copies a new pool for this template makes at once.
    int initialPoolCapacity = 10;
    // Copies are made switched off: their creation hooks (and play-on-awake sounds) run when a copy is first
    // taken, not when the pool fills at the scene's start.
    bool startInactive = false;
    // The pool this instance was taken from; empty on templates and on copies made outside a pool (and once
    // the pool is gone with its PoolManager).
    std::weak_ptr<PoolType> pool;

    // Places the object under the pool manager's object (local values kept), then returns it to its pool.
    // Throws InvalidOperationError when the instance has no pool.
    virtual void Repool();

    // An instance of the template: from the PoolManager's pool when the template has a Poolable and a pool
    // manager exists, otherwise a plain copy made by the engine.
    static engine::GameObject* TryGetPoolable(const engine::GameObject& prefab);
    // The same, returning the instance's component of type C (nullptr when it has none).
    template <typename C>
    static C* TryGetPoolable(const engine::GameObject& prefab) {
        engine::GameObject* instance = TryGetPoolable(prefab);
        return instance ? instance->GetComponent<C>() : nullptr;
    }

    // Puts the object back into its pool when it has one and a pool manager exists; otherwise destroys it.
    static void TryPool(engine::GameObject& object);
};

}  // namespace Core::Utilities
