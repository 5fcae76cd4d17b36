/*
 * Runs the methods and callbacks tied to an event, and reads, copies and writes the bound methods
 * as JSON. Bind looks a method up by name in the registry once and keeps what it found, so Invoke
 * has just to convert the target pointer and call. Both lists are replaced, not edited: a change
 * builds a new vector and swaps the pointer, which lets an Invoke in progress go on with the
 * vectors it took at its start.
 */
#include "platform/engine/SceneEvent.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"

namespace engine {

// The new list is swapped in after the lookups and the decoding of the argument have succeeded, so
// a throw leaves the event as it was.
void SceneEvent::Bind(Object& target, const std::string& method, const Json& arg, ReadContext& ctx) {
    const TypeInfo* info = Registry::Find(typeid(target));
    if (!info) throw SettingError("event target is not a registered type");
    const TypeInfo* declaring = nullptr;
    const MethodInfo* m = info->FindMethod(method, &declaring);
    if (!m) throw SettingError("no bindable method '" + method + "' on " + info->name);
    Binding b;
    b.target = Ref<Object>(&target);
    b.method = method;
    b.arg = arg;
    b.info = m;
    b.declaring = declaring;
    // The call stays empty in one case: the method takes an argument and none is bound. Invoke
    // takes the empty call as its sign to decode the argument it was given.
    if (!arg.is_null() || !m->takesArgument) b.call = m->bind(arg, ctx);
    auto next = m_bindings ? std::make_shared<Bindings>(*m_bindings) : std::make_shared<Bindings>();
    next->push_back(std::move(b));
    m_bindings = std::move(next);
}

void SceneEvent::AddListener(std::function<void()> listener) {
    auto next = m_listeners ? std::make_shared<Listeners>(*m_listeners) : std::make_shared<Listeners>();
    next->push_back(std::move(listener));
    m_listeners = std::move(next);
}

namespace {

template <typename List>
const List& SceneEventListOrEmpty(const std::shared_ptr<const List>& list) {
    // One empty list per list type stands in for a null pointer, so callers can loop without a
    // check.
    static const List empty;
    return list ? *list : empty;
}

}  // namespace

const std::vector<SceneEvent::Binding>& SceneEvent::bindings() const { return SceneEventListOrEmpty(m_bindings); }

void SceneEvent::AddBinding(Object& target, const std::string& method, const Json& arg) {
    WorldReadContext ctx(World::Current());
    Bind(target, method, arg, ctx);
}

void SceneEvent::Invoke(const Json& dynamicArg) const {
    // Hold the lists as they are now: a handler may rebind this event or destroy the object that owns it.
    const std::shared_ptr<const Bindings> bindings = m_bindings;
    const std::shared_ptr<const Listeners> listeners = m_listeners;
    for (const Binding& b : SceneEventListOrEmpty(bindings)) {
        Object* target = b.target.get();
        if (!target) continue;
        // The method may be declared by a base of the target's type, so the pointer is converted
        // to the declaring type before it is passed on as void*.
        void* self = b.declaring->fromObject(target);
        if (!self) continue;
        // Null when the target is not a component, for instance a GameObject; the guard then gets
        // no component.
        auto* component = dynamic_cast<Component*>(target);
        auto run = [&] {
            if (b.call) {
                b.call(self);
            } else {
                WorldReadContext ctx(World::Current());
                // Decoded anew on each call, since the argument can differ from one Invoke to the
                // next.
                b.info->bind(dynamicArg, ctx)(self);
            }
        };
        if (World* w = World::CurrentOrNull()) w->Guard(component, b.method.c_str(), run);
        else run();
    }
    for (const auto& l : SceneEventListOrEmpty(listeners)) {
        if (World* w = World::CurrentOrNull()) w->Guard(nullptr, "event listener", l);
        else l();
    }
}

void Codec<SceneEvent>::Read(SceneEvent& e, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) detail::ThrowExpected("a list of {\"target\", \"method\", \"arg\"}", j);
    // Filled apart from the event, so a bad entry throws while the old bindings are still in
    // place.
    SceneEvent out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        std::string where = "[" + std::to_string(i) + "]: ";
        if (!b.is_object() || !b.contains("target") || !b.contains("method") || !b["method"].is_string())
            throw SettingError(where + "each binding needs \"target\" and \"method\"");
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
                throw SettingError(where + "unknown key '" + it.key() + "' in a binding");
        if (!b["target"].is_string()) throw SettingError(where + "target must be a reference");
        Object* target = ctx.ResolveObject(b["target"].get<std::string>());
        if (!target) throw SettingError(where + "target is empty");
        try {
            out.Bind(*target, b["method"].get<std::string>(), b.value("arg", Json()), ctx);
        } catch (const SettingError& err) {
            throw SettingError(where + err.what());
        }
    }
    // Listeners added in code stay; bindings come from the file.
    e.m_bindings = std::move(out.m_bindings);
}

void Codec<SceneEvent>::Copy(SceneEvent& e, const SceneEvent& source, CopyContext& ctx) {
    if (!source.m_bindings) {
        e.m_bindings.reset();
        return;
    }
    auto bindings = std::make_shared<SceneEvent::Bindings>(*source.m_bindings);
    for (SceneEvent::Binding& b : *bindings) {
        b.target = Ref<Object>(ctx.Remap(b.target.get()));
        // A null argument needs no decoding: the call copied from the source, or its absence, fits
        // the copy too.
        if (!b.arg.is_null()) b.call = b.info->bind(b.arg, ctx.references());
    }
    e.m_bindings = std::move(bindings);
}

Json Codec<SceneEvent>::Write(const SceneEvent& e, WriteContext& ctx) {
    Json out = Json::array();
    for (const auto& b : e.bindings()) {
        Json entry = {{"target", ctx.WriteObject(b.target.get())}, {"method", b.method}};
        if (!b.arg.is_null()) entry["arg"] = b.arg;
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace engine
