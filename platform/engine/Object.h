#pragma once
// Base of everything a handle can point at, the handle table, and the weak handle Ref<T>.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/Errors.h"

namespace engine {

// A slot index plus a generation; slot 0 is never used, so a zero handle is absent.
struct ObjectHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
    explicit operator bool() const { return slot != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    ObjectHandle handle() const { return m_handle; }
    // Unique among live objects; never reused within a run.
    std::uint64_t GetInstanceID() const { return m_instanceId; }

    // The registered type name of this object's class ("LevelManagerNew"), or the C++ name if unregistered.
    std::string TypeName() const;

private:
    std::string m_name;
    ObjectHandle m_handle;
    std::uint64_t m_instanceId;
};

namespace detail {
// The handle table's slots. Every Ref<T>::get reads one, so ObjectTable::Get is inline over a plain array that
// is set up before any code runs (no guard to check) and never destroyed (objects may end during static
// destruction).
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
struct ObjectSlots {
    ObjectSlot* slots = nullptr;
    std::uint32_t count = 0;  // slots in use, slot 0 (never handed out) included
};
extern ObjectSlots g_objectSlots;
}  // namespace detail

// Maps handles to live objects. Main thread only.
class ObjectTable {
public:
    static Object* Get(ObjectHandle handle) {
        const detail::ObjectSlots& table = detail::g_objectSlots;
        if (handle.slot == 0 || handle.slot >= table.count) return nullptr;
        const detail::ObjectSlot& s = table.slots[handle.slot];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    static ObjectHandle Add(Object* object);
    static void Remove(ObjectHandle handle);
    static std::size_t LiveCount();
};

[[noreturn]] void ThrowMissingReference(const std::type_info& type);

// A weak handle: reads as absent once its object is destroyed; a reused slot never matches an old handle.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_handle(object ? static_cast<const Object*>(object)->handle() : ObjectHandle{}) {}
    Ref(T& object) : Ref(&object) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // A handle of a more derived type, or absent when the object is not one.
    template <typename U>
    static Ref Cast(U* object) {
        return Ref(dynamic_cast<T*>(object));
    }
    template <typename U>
    static Ref Cast(const Ref<U>& other) {
        return Ref(dynamic_cast<T*>(other.get()));
    }

    T* get() const {
        if (!m_handle) return nullptr;
        return static_cast<T*>(ObjectTable::Get(m_handle));
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) ThrowMissingReference(typeid(T));
        return p;
    }
    T& operator*() const { return *operator->(); }

    ObjectHandle handle() const { return m_handle; }
    void Reset() { m_handle = {}; }

    // Two handles are equal when they name the same object; every absent handle equals every other.
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        Object* a = get();
        Object* b = other.get();
        return a == b;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* object) const { return get() == object; }

private:
    ObjectHandle m_handle;
};

}  // namespace engine
