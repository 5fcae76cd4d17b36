#pragma once
// A pool of reusable items made by a factory: Get hands out an available item (the last returned first),
// growing by one when none is left; Return takes a handed-out item back. Every item the pool made stays in it
// for the pool's whole life: pools never shrink and never destroy items. Main thread only.
//
// Errors (raised to the caller, nothing logged):
// - an empty factory: ArgumentError for "factory";
// - Get when the pool cannot grow: InvalidOperationError("Failed to grow pool");
// - Return of an item that is not handed out by this pool (never made here, or already returned):
//   InvalidOperationError("Trying to return an item to a pool that does not contain it: <item>, <pool>").
//
// Derived pools extend AddNewElement (a new item) and ReturnToPoolInternal (an item going back). A derived
// pool whose AddNewElement must run for the first items grows in its own constructor: a base constructor
// cannot reach a derived override.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "core/collections/Errors.h"
#include "platform/engine/GameObject.h"

namespace Core::Utilities {

namespace detail {
template <typename T>
concept Streamable = requires(std::ostream& out, const T& value) { out << value; };

// "<name> (<Type>)" for a live handle (a component by its object's name), "" for an empty one; the streamed
// value for other items.
template <typename T>
std::string PoolItemText(const T& item) {
    if constexpr (requires { item.get(); item.handle(); }) {
        const auto* object = item.get();
        if (!object) return "";
        const engine::Object& o = *object;
        const auto* component = dynamic_cast<const engine::Component*>(&o);
        return (component ? component->gameObject().name() : o.name()) + " (" + o.TypeName() + ")";
    } else if constexpr (std::is_pointer_v<T>) {
        if (!item) return "";
        std::ostringstream out;
        out << static_cast<const void*>(item);
        return out.str();
    } else if constexpr (Streamable<T>) {
        std::ostringstream out;
        out << item;
        return out.str();
    } else {
        return "";
    }
}
// Handles are the same item when they name the same slot and generation, so that destroyed items (which all
// read as absent) are still told apart.
template <typename T>
bool SameItem(const T& a, const T& b) {
    if constexpr (requires { a.handle(); }) return a.handle() == b.handle();
    else return a == b;
}
}  // namespace detail

template <typename T>
class Pool {
public:
    using Factory = std::function<T()>;
    using Action = std::function<void(const T&)>;

    Pool(Factory factory, Action reset, int initialCapacity) : m_Factory(std::move(factory)), m_Reset(std::move(reset)) {
        if (!m_Factory) throw ArgumentError("factory", "Value cannot be empty (Parameter 'factory')");
        if (initialCapacity > 0) Grow(initialCapacity);
    }
    explicit Pool(Factory factory) : Pool(std::move(factory), Action{}, 0) {}
    Pool(Factory factory, int initialCapacity) : Pool(std::move(factory), Action{}, initialCapacity) {}
    virtual ~Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    virtual T Get() { return Get(m_Reset); }

    virtual T Get(const Action& resetOverride) {
        if (m_Available.empty()) Grow(1);
        if (m_Available.empty()) throw InvalidOperationError("Failed to grow pool");
        T item = std::move(m_Available.back());
        m_Available.pop_back();
        if (resetOverride) resetOverride(item);
        return item;
    }

    // Whether this pool made the item, handed out or not.
    virtual bool Contains(const T& pooledItem) const { return Has(m_All, pooledItem); }

    virtual void Return(const T& pooledItem) {
        if (Has(m_All, pooledItem) && !Has(m_Available, pooledItem)) {
            ReturnToPoolInternal(pooledItem);
            return;
        }
        throw InvalidOperationError("Trying to return an item to a pool that does not contain it: " +
                                    detail::PoolItemText(pooledItem) + ", " + ToString());
    }

    virtual void ReturnAll() { ReturnAll(Action{}); }

    // Every handed-out item in order of creation: preReturn (if set), then back into the pool.
    virtual void ReturnAll(const Action& preReturn) {
        // Copied: ReturnToPoolInternal may be overridden to do anything, but m_All is only ever appended to.
        const std::vector<T> all = m_All;
        for (const T& item : all) {
            if (Has(m_Available, item)) continue;
            if (preReturn) preReturn(item);
            ReturnToPoolInternal(item);
        }
    }

    // Makes amount new items (nothing for 0 or less).
    void Grow(int amount) {
        for (int i = 0; i < amount; ++i) AddNewElement();
    }

    // The placeholder factory: the empty value of T.
    static T DummyFactory() { return T{}; }

    // The pool's text form in error messages.
    virtual std::string ToString() const { return "Pool " + Counts(); }

    int CountAll() const { return static_cast<int>(m_All.size()); }
    int CountAvailable() const { return static_cast<int>(m_Available.size()); }

protected:
    // "(<n> items, <m> available)".
    std::string Counts() const {
        return "(" + std::to_string(m_All.size()) + " items, " + std::to_string(m_Available.size()) + " available)";
    }

    virtual void ReturnToPoolInternal(const T& element) { m_Available.push_back(element); }

    virtual T AddNewElement() {
        T item = m_Factory();
        m_All.push_back(item);
        m_Available.push_back(item);
        return item;
    }

    static bool Has(const std::vector<T>& list, const T& item) {
        return std::find_if(list.begin(), list.end(), [&](const T& x) { return detail::SameItem(x, item); }) !=
               list.end();
    }

    Factory m_Factory;
    Action m_Reset;
    std::vector<T> m_Available;  // ready to hand out; the last one goes first
    std::vector<T> m_All;        // every item made, in order of creation
};

}  // namespace Core::Utilities
