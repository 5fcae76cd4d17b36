#pragma once
// A weak handle to one life of a damageable: it reads as absent from the moment that life ends (the object is
// removed: killed, arrived, sold, returned to its pool, destroyed), even when the pooled object is taken again for
// a new life. Holding one allocates nothing, so a targetter or a homing shot can forget a removed target without
// subscribing to its `removed` event on every entry or shot.
#include <cstdint>

#include "platform/engine/Engine.h"
#include "towerdefense/health/DamageableBehaviour.h"

namespace Core::Health {

template <typename T>
class LifeRef {
public:
    LifeRef() = default;
    LifeRef(std::nullptr_t) {}
    LifeRef(T* target) : m_ref(target), m_life(target ? target->lifeCount() : 0) {}

    // The target while the life this handle was made for goes on; null afterwards.
    T* get() const {
        T* t = m_ref.get();
        return t && t->lifeCount() == m_life ? t : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* t = get();
        if (!t) throw engine::MissingReferenceError("The target's life has ended");
        return t;
    }
    T& operator*() const { return *operator->(); }
    // The object this handle was made for, whichever life it is in now (null once destroyed).
    T* object() const { return m_ref.get(); }
    // Whether it was made for a life that has ended since (an empty handle has not).
    bool ended() const { return m_ref.handle() && !get(); }
    void Reset() { *this = LifeRef(); }

private:
    engine::Ref<T> m_ref;
    std::uint32_t m_life = 0;
};

}  // namespace Core::Health
