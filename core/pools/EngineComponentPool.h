#pragma once
// Pools of scene components: EngineComponentPool switches each item's object off when the item is made and when
// it is returned, and on when it is taken; AutoComponentPrefabPool fills itself with copies of a template
// component. Items are weak handles: a destroyed item reads as absent.
#include <functional>
#include <string>

#include "core/pools/Pool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ReservesStorage.h"

namespace Core::Utilities {

template <typename C>
class EngineComponentPool : public Pool<engine::Ref<C>> {
public:
    using Base = Pool<engine::Ref<C>>;
    using typename Base::Action;
    using typename Base::Factory;
    using Base::Get;
    using Base::ReturnAll;

    EngineComponentPool(Factory factory, Action reset, int initialCapacity) : Base(std::move(factory), std::move(reset), 0) {
        if (initialCapacity > 0) this->Grow(initialCapacity);
    }
    explicit EngineComponentPool(Factory factory) : EngineComponentPool(std::move(factory), Action{}, 0) {}
    EngineComponentPool(Factory factory, int initialCapacity)
        : EngineComponentPool(std::move(factory), Action{}, initialCapacity) {}

    engine::Ref<C> Get(const Action& resetOverride) override {
        engine::Ref<C> item = Base::Get(resetOverride);
        if (item) item->gameObject().SetActive(true);
        return item;
    }

    std::string ToString() const override { return "EngineComponentPool " + this->Counts(); }

protected:
    void ReturnToPoolInternal(const engine::Ref<C>& element) override {
        if (element) element->gameObject().SetActive(false);
        Base::ReturnToPoolInternal(element);
    }

    engine::Ref<C> AddNewElement() override {
        engine::Ref<C> item = Base::AddNewElement();
        if (item) item->gameObject().SetActive(false);
        return item;
    }
};

// Copies of m_Prefab (a template component, in a template or a scene), each passed to m_Initialize when made.
template <typename C>
class AutoComponentPrefabPool : public EngineComponentPool<C> {
public:
    using Base = EngineComponentPool<C>;
    using typename Base::Action;

    explicit AutoComponentPrefabPool(engine::Ref<C> prefab) : AutoComponentPrefabPool(prefab, Action{}, Action{}, 0) {}
    AutoComponentPrefabPool(engine::Ref<C> prefab, Action initialize)
        : AutoComponentPrefabPool(prefab, std::move(initialize), Action{}, 0) {}
    AutoComponentPrefabPool(engine::Ref<C> prefab, Action initialize, Action reset)
        : AutoComponentPrefabPool(prefab, std::move(initialize), std::move(reset), 0) {}
    AutoComponentPrefabPool(engine::Ref<C> prefab, int initialCapacity)
        : AutoComponentPrefabPool(prefab, Action{}, Action{}, initialCapacity) {}
    AutoComponentPrefabPool(engine::Ref<C> prefab, Action initialize, Action reset, int initialCapacity)
        : Base(&Base::DummyFactory, std::move(reset), 0), m_Prefab(prefab), m_Initialize(std::move(initialize)) {
        // The copies are made with the real factory only.
        this->m_Factory = [this] { return PrefabFactory(); };
        if (initialCapacity >= 1) this->Grow(initialCapacity);
    }

    const engine::Ref<C>& prefab() const { return m_Prefab; }

    // When set, copies made from now on join the scene switched off: their creation hooks (and play-on-awake
    // sounds and effects) run when a copy is first taken, not when the pool fills.
    void SetCopiesStartInactive(bool inactive) { m_CopiesStartInactive = inactive; }

    std::string ToString() const override {
        return "AutoComponentPrefabPool of " + detail::PoolItemText(m_Prefab) + " " + this->Counts();
    }

protected:
    engine::Ref<C> PrefabFactory() {
        engine::World& world = engine::World::Current();
        engine::GameObject* object = m_CopiesStartInactive ? world.InstantiateInactive(m_Prefab->gameObject())
                                                           : world.Instantiate(m_Prefab->gameObject());
        // Its components make their storage now: a copy whose creation hooks wait for its first take (switched
        // off, or copied from a switched-off template) then allocates nothing when it is taken in play.
        engine::ReserveStorageBelow(*object);
        engine::Ref<C> item(object->GetComponent<C>());
        if (m_Initialize) m_Initialize(item);
        return item;
    }

    engine::Ref<C> m_Prefab;
    Action m_Initialize;
    bool m_CopiesStartInactive = false;
};

}  // namespace Core::Utilities
