#pragma once
// Pools of whole scene objects: GameObjectPool switches each item off when it is made and when it is returned,
// and on when it is taken; AutoGameObjectPrefabPool fills itself with copies of a template object.
#include <functional>
#include <string>

#include "core/pools/Pool.h"
#include "platform/engine/Engine.h"

namespace Core::Utilities {

class GameObjectPool : public Pool<engine::Ref<engine::GameObject>> {
public:
    using Base = Pool<engine::Ref<engine::GameObject>>;
    using Base::Get;
    using Base::ReturnAll;

    GameObjectPool(Factory factory, Action reset, int initialCapacity);
    explicit GameObjectPool(Factory factory) : GameObjectPool(std::move(factory), Action{}, 0) {}
    GameObjectPool(Factory factory, int initialCapacity) : GameObjectPool(std::move(factory), Action{}, initialCapacity) {}

    engine::Ref<engine::GameObject> Get(const Action& resetOverride) override;
    std::string ToString() const override;

protected:
    void ReturnToPoolInternal(const engine::Ref<engine::GameObject>& element) override;
    engine::Ref<engine::GameObject> AddNewElement() override;
};

// Copies of m_Prefab (a template object), each passed to m_Initialize when made.
class AutoGameObjectPrefabPool : public GameObjectPool {
public:
    explicit AutoGameObjectPrefabPool(engine::Ref<engine::GameObject> prefab)
        : AutoGameObjectPrefabPool(prefab, Action{}, Action{}, 0) {}
    AutoGameObjectPrefabPool(engine::Ref<engine::GameObject> prefab, Action initialize)
        : AutoGameObjectPrefabPool(prefab, std::move(initialize), Action{}, 0) {}
    AutoGameObjectPrefabPool(engine::Ref<engine::GameObject> prefab, Action initialize, Action reset)
        : AutoGameObjectPrefabPool(prefab, std::move(initialize), std::move(reset), 0) {}
    AutoGameObjectPrefabPool(engine::Ref<engine::GameObject> prefab, int initialCapacity)
        : AutoGameObjectPrefabPool(prefab, Action{}, Action{}, initialCapacity) {}
    AutoGameObjectPrefabPool(engine::Ref<engine::GameObject> prefab, Action initialize, Action reset,
                             int initialCapacity);

    std::string ToString() const override;

protected:
    engine::Ref<engine::GameObject> PrefabFactory();

    engine::Ref<engine::GameObject> m_Prefab;
    Action m_Initialize;
};

}  // namespace Core::Utilities
