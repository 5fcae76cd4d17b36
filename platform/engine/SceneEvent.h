#pragma once
// Scene-bound events: targets chosen in the scene file as (component, method name, optional bound argument),
// resolved through the reflection table, plus listeners added in code.
//
// File form: [ { "target": "#id/Type", "method": "Name", "arg": <optional value> } ]
// Invoke calls every binding whose target still exists, then every code listener, in order. A binding without a
// bound argument whose method takes one receives the argument passed to Invoke (a slider's value, say).
// The lists are shared and copied on change: Invoke holds the lists it started with (a handler may rebind the event
// or destroy its owner), without copying them, so invoking allocates nothing for its own part.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Reflection.h"

namespace engine {

class SceneEvent {
public:
    struct Binding {
        Ref<Object> target;
        std::string method;
        Json arg;  // null when none is bound
        const MethodInfo* info = nullptr;
        const TypeInfo* declaring = nullptr;
        std::function<void(void*)> call;  // with the bound argument decoded
    };

    void AddListener(std::function<void()> listener);
    void RemoveAllListeners() { m_listeners.reset(); }
    // Binds a method of a live object by name, as a scene file would. Throws SettingError if it has none.
    void AddBinding(Object& target, const std::string& method, const Json& arg = nullptr);

    void Invoke() const { Invoke(Json()); }
    void Invoke(const Json& dynamicArg) const;

    const std::vector<Binding>& bindings() const;
    std::size_t listenerCount() const { return m_listeners ? m_listeners->size() : 0; }

private:
    friend struct Codec<SceneEvent>;
    void Bind(Object& target, const std::string& method, const Json& arg, ReadContext& ctx);

    using Bindings = std::vector<Binding>;
    using Listeners = std::vector<std::function<void()>>;
    std::shared_ptr<const Bindings> m_bindings;  // null while there are none
    std::shared_ptr<const Listeners> m_listeners;
};

template <>
struct Codec<SceneEvent> {
    static void Read(SceneEvent& e, const Json& j, ReadContext& ctx);
    static Json Write(const SceneEvent& e, WriteContext& ctx);
    // The bindings, targets remapped; a bound argument is decoded again, as a read of the file form would.
    // Listeners added in code stay those of `e`.
    static void Copy(SceneEvent& e, const SceneEvent& source, CopyContext& ctx);
};

}  // namespace engine
