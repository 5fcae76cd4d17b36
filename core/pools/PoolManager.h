#pragma once
// The scene's one pool manager: one AutoComponentPrefabPool per Poolable template, made when the scene starts
// for the templates listed in `poolables` and on first use for any other. Pooled copies are children of the
// manager's object and live as long as its scene. It is the world's instance source while it lives, so
// World::Spawn and World::Despawn of a Poolable template go through its pools.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/pools/EngineComponentPool.h"
#include "core/pools/Poolable.h"
#include "core/utilities/Singleton.h"

namespace Core::Utilities {

class PoolManager : public Singleton<PoolManager>, public engine::InstanceSource {
public:
    using PoolType = AutoComponentPrefabPool<Poolable>;

    // Templates whose pools are made when the scene starts, each with its initialPoolCapacity copies.
    std::vector<engine::Ref<Poolable>> poolables;

    // Makes the pools of `poolables` in order (empty entries skipped). A template listed twice throws an
    // EngineError at the second entry, which ends the loop. Pools already made on demand are kept.
    void OnStart() override;
    void OnCreate() override;
    void OnDestroy() override;

    // The world's instance source: copies of Poolable templates from their pools, placed before they are
    // switched on; objects with a pool go back to it.
    engine::GameObject* Take(const engine::GameObject& original, engine::Vector3 position,
                             engine::Quaternion rotation) override;
    bool Give(engine::GameObject& object) override;

    // An instance from the template's pool (made on demand), with its `pool` set. Throws EngineError for an
    // empty template.
    Poolable* GetPoolable(Poolable& poolablePrefab);
    // Returns the instance to the pool it came from (InvalidOperationError when it has none).
    void ReturnPoolable(Poolable& poolable);

    // The initialize action of the pools: the copy goes under this object, keeping its local values.
    void Initialize(const engine::Ref<Poolable>& poolable);

    // The pool of a template, or nullptr (for tests and tools).
    PoolType* FindPool(const Poolable& poolablePrefab) const;

    // The copies the pools hold, handed out or not, of templates whose object carries a T: as many of them as
    // the level can have in play at once while no pool grows (for storage sized to them).
    template <typename T>
    int CopiesCarrying() const {
        int copies = 0;
        for (const auto& [key, pool] : m_Pools)
            if (pool && pool->prefab() && pool->prefab()->template GetComponent<T>()) copies += pool->CountAll();
        return copies;
    }

private:
    std::shared_ptr<PoolType> MakePool(Poolable& poolablePrefab);
    Poolable* TakeFromPool(Poolable& poolablePrefab, const PoolType::Action& reset);

    // Where Take places the copy it hands out, and the action that does it (made once: no allocation per take).
    engine::Vector3 m_TakePosition;
    engine::Quaternion m_TakeRotation;
    PoolType::Action m_PlaceTaken;

    // Keyed by the template's instance id (unique for the run, never reused).
    std::map<std::uint64_t, std::shared_ptr<PoolType>> m_Pools;
};

}  // namespace Core::Utilities
