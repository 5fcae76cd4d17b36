#pragma once
// Base of every behaviour attached to a GameObject: lifecycle hooks, enabling, routines and delayed calls.
//
// Hook contract (the frame loop in World.h says when each runs):
// - OnCreate once, when the component first exists on an active object (scene load: after every object of the
//   file exists and every setting and reference is set).
// - OnEnable / OnDisable whenever it becomes / stops being enabled on an active object.
// - OnStart once, before its first OnUpdate (or OnFixedUpdate), at the start of a frame.
// - OnDestroy once, when it is destroyed, if OnCreate ran.
// Hooks may create, activate and destroy objects and components; the loop stays valid. An exception thrown out
// of a hook is caught, logged with the object and component, and the frame goes on.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/ComponentHeap.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/math/Geometry.h"

namespace engine {

class GameObject;
class Component;

// The per-frame hooks a component type overrides, found when it is added: the frame loop calls a hook only on
// the components whose type overrides it.
enum ComponentHooks : unsigned { k_HookFixedUpdate = 1, k_HookUpdate = 2, k_HookLateUpdate = 4 };
// The same for the switching hooks: activation and enabling call OnEnable and OnDisable only where the type
// overrides them (a transform, a collider without them, costs no call when its object is switched).
enum ComponentSwitchHooks : unsigned { k_HookEnable = 1, k_HookDisable = 2 };
class Transform;
class Collider;
struct Collision;

namespace detail {
// Whether the components of one concrete class are of each type asked for (Component::Cast, GetComponent),
// decided by a dynamic_cast the first time a class meets a type and read from a table after that: a cast that
// fails compares type names, which made a hit test over ten widgets cost microseconds. Every type cast to
// anywhere in the program has its column before main starts, and a class's table has them all when it is made
// (its first component), so deciding a cast in play allocates nothing. Main thread only.
class CastTable {
public:
    CastTable() = default;
    // The table of concrete class C (each component points at its own class's table).
    template <typename C>
    static CastTable& Of() {
        static CastTable table(k_everySlot);
        return table;
    }
    // The table column of type T, the same for every class.
    template <typename T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NewSlot([](const Component& c) {
            if constexpr (std::is_base_of_v<T, Component>) return true;  // Component itself, or a base of it
            else return dynamic_cast<const T*>(&c) != nullptr;
        });
        static_cast<void>(&s_slotAtStart<T>);  // instantiates it: the column is made at start-up
        return slot;
    }
    bool Is(std::size_t slot, const Component& c) {
        if (slot < m_known.size() && m_known[slot] >= 0) return m_known[slot] != 0;
        return Decide(slot, c);
    }

private:
    using Test = bool (*)(const Component&);
    struct EverySlot {};
    static constexpr EverySlot k_everySlot{};
    // Undecided in every column there is.
    explicit CastTable(EverySlot);
    template <typename T>
    static inline const std::size_t s_slotAtStart = SlotOf<T>();
    static std::size_t NewSlot(Test test);
    bool Decide(std::size_t slot, const Component& c);
    std::vector<signed char> m_known;  // per slot: 1 of that type, 0 not, -1 not decided yet
};
}  // namespace detail

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Components are made in runs of slots by size (ComponentHeap.h), so those of one class lie together.
    static void* operator new(std::size_t size) { return detail::ComponentHeap::Allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { detail::ComponentHeap::Free(memory, size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    // The global deletes called here are the unsized ones: clang declares the sized ones only with
    // -fsized-deallocation, and the memory is the same either way.
    static void operator delete(void* memory, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(memory, alignment);
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

    GameObject& gameObject() const { return *m_gameObject; }
    // The object's transform (kept here as well, so reading it is one load).
    Transform& transform() const { return *m_transform; }

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy: the component's callbacks run.
    bool isActiveAndEnabled() const;
    // Switches one per-frame hook its type overrides off, or on again, while the component stays enabled: the
    // frame loop stops calling it (a hidden health bar's update) and looks at the component no more for it.
    // Every hook is on when a component is made (copies too); enabling and activation leave this alone.
    void SetHookActive(ComponentHooks hook, bool active);
    bool IsHookActive(ComponentHooks hook) const { return !(m_hooksOff & hook); }

    // dynamic_cast<T*>(this), answered from a table per class after the first time (see detail::CastTable).
    template <typename T>
    T* Cast() {
        if (!m_casts) return dynamic_cast<T*>(this);  // not made by AddComponent (a bare component in a test)
        if (!m_casts->Is(detail::CastTable::SlotOf<T>(), *this)) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(this);
        else return dynamic_cast<T*>(this);
    }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    bool CompareTag(const std::string& tag) const;

    // Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls the registered bindable method `method` of this component after `seconds` of scaled time.
    void CallLater(const std::string& method, float seconds);
    // Calls it after `delay`, then every `interval` seconds until cancelled.
    void CallRepeating(const std::string& method, float delay, float interval);
    void CancelCallLater(const std::string& method);
    void CancelAllCallLater();
    bool IsCallLaterPending(const std::string& method) const;

    // Lifecycle hooks: see the contract above.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics reports, once per fixed step, to every component of both objects.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}

protected:
    // The object's layer changed (GameObject::SetLayer); the physics colliders hear it this way.
    virtual void LayerChanged() {}

private:
    friend class GameObject;
    friend class World;
    friend class Scene;
    friend class ComponentIndex;

    GameObject* m_gameObject = nullptr;
    Transform* m_transform = nullptr;  // m_gameObject's
    detail::CastTable* m_casts = nullptr;  // the table of this component's class
    bool m_enabled = true;
    bool m_created = false;     // OnCreate ran
    bool m_enableCalled = false;  // OnEnable ran and OnDisable has not
    bool m_started = false;     // OnStart ran
    bool m_destroying = false;  // destruction requested
    bool m_registered = false;  // known to the frame loop (live scene)
    unsigned m_hooks = k_HookFixedUpdate | k_HookUpdate | k_HookLateUpdate;  // ComponentHooks it overrides
    unsigned m_hooksOff = 0;  // those of them switched off (SetHookActive)
    unsigned m_switchHooks = k_HookEnable | k_HookDisable;  // ComponentSwitchHooks it overrides
    bool m_startQueued = false;  // among the world's start candidates already
    std::uint32_t m_routineEntries = 0;  // the world's routine entries it owns (so stopping none costs no search)
    std::size_t m_updateIndex = 0;
    std::uint64_t m_indexSerial = 0;  // registration order, for the world's lists by type (ComponentIndex); 0: never
};

namespace detail {
// A hook the type (or a base between it and Component) overrides has a member pointer of that class's type.
template <typename T>
constexpr unsigned HooksOf() {
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>) hooks |= k_HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) hooks |= k_HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) hooks |= k_HookLateUpdate;
    return hooks;
}
template <typename T>
constexpr unsigned SwitchHooksOf() {
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>) hooks |= k_HookEnable;
    if constexpr (!std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>) hooks |= k_HookDisable;
    return hooks;
}
}  // namespace detail

}  // namespace engine
